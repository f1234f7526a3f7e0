# Tools > Options (Alt+O O): the pages by their access keys (Alt+P Printer,
# Alt+R Reporting), Escape cancels the window; opened again, Enter moves on as
# Tab does there, and OK (Alt+O) saves and closes it; the program stays.
login
key alt+o o
wait_active '^Options$'
expect_text 'Printer' '^Options$'
key alt+p
shot options-printer
key alt+r
shot options-reporting
key Escape
wait_gone '^Options$'
wait_main
key alt+o o
wait_active '^Options$'
key Return
wait_active '^Options$'
key alt+o
wait_gone '^Options$'
wait_main
