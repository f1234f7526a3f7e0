# A plate inquiry keyed by keyboard alone and sent: the host's answer (owner,
# title, plate, liens, recalls) is shown at once; reopened from the inquiry
# list, the completed inquiry shows the same answer, read-only.
login
key alt+t q
wait_active '^Control Number'
type_text Q1; key Return
wait_gone '^Control Number'
wait_main
# The focus is in the first field (Title); Tab to Plate, then the reason.
key Tab; type_text 715JGC
key Tab alt+Down Down Return
expect_text 'Ready to Send' "$X11_MAIN_TITLE"
key ctrl+t
# The accepted inquiry's printout: no printer here, so it is saved to PDF and
# the clerk is told where.
wait_active '^raz$'
expect_text 'saved to PDF' '^raz$'
key Return
wait_window 'Transmission Results'
expect_text 'DAVIS MICHAEL' 'Transmission Results'
expect_text 'Title: 1500332211' 'Transmission Results'
key Return
wait_gone 'Transmission Results'
# The inquiry list: Tab into the grid selects the row, Ctrl+O opens it.
key alt+t i
wait_active 'Inquiry List'
key Tab ctrl+o
wait_active 'Inquiry Data Entry'
expect_text 'Host answer' "$X11_MAIN_TITLE"
expect_text 'DAVIS MICHAEL' "$X11_MAIN_TITLE"
