# The host goes away: Transmit says so in the window, the inquiry stays in the
# work list, the error log has it, and the program stays.
login
host_stop
key alt+t q
wait_active '^Control Number'
type_text Q2; key Return
wait_gone '^Control Number'
wait_main
key Tab; type_text 715JGC
key Tab alt+Down Down Return
expect_text 'Ready to Send' "$X11_MAIN_TITLE"
key ctrl+t
wait_window 'Transmission Results'
expect_text 'not answered' 'Transmission Results'
key Return
wait_gone 'Transmission Results'
wait_active 'Inquiry Data Entry'
grep -q 'Transmit' "$X11_OUT/data/LOGS/Error.log" || fail "the failed exchange is not in the error log"
