# The host refuses (its database is down, answer "2"): the window shows the
# refusal with the host's reason, the inquiry stays in the work list, the
# program stays.
login
host_setting transactions_offline 1
key alt+t q
wait_active '^Control Number'
type_text Q3; key Return
wait_gone '^Control Number'
wait_main
key Tab; type_text 715JGC
key Tab alt+Down Down Return
expect_text 'Ready to Send' "$X11_MAIN_TITLE"
key ctrl+t
wait_window 'Transmission Results'
expect_text 'Q3: not answered' 'Transmission Results'
key Return
wait_gone 'Transmission Results'
wait_active 'Inquiry Data Entry'
expect_text 'Q3' "$X11_MAIN_TITLE"
