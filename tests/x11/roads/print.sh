# Printing from the registration list on a machine without a printer: a
# completed registration, Ctrl+P drops the document menu down, Down and Return
# print its Title Application, which is saved to PDF in the company's Printer
# folder and the clerk is told where (Return closes the message). Ctrl+P
# again and Escape closes the menu. The program stays.
completed_registration P300
# The run saved its own title application; the list's print makes it again.
rm -f "$X11_OUT"/data/DATA/Company*/Printer/*TitleApplicationP300.pdf
login
wait_window 'Title and Registration'
# From Find to the grid and its row (P300); Print drops the document menu.
key Tab Down Down ctrl+p
key Down Return
wait_active '^raz$'
expect_text 'saved to PDF' '^raz$'
shot saved
key Return
wait_main
ls "$X11_OUT"/data/DATA/Company*/Printer/*TitleApplicationP300.pdf >/dev/null 2>&1 \
    || fail "no Title Application PDF in the company's Printer folder"
# The menu again, left with Escape.
key ctrl+p Escape
wait_main
assert_alive
