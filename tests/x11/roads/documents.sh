# x11-sane: test
# The Documents page of a completed registration: Scan finds the configured
# scanner gone, says so and opens "Document Image Option"; Escape there ends
# with "No scanning device connected". Scan again, choose the test scanner and
# save the settings (Alt+S): the feeder's ten pages come in. Save with untyped
# pages says why nothing is saved. The program stays.
completed_registration D200
printf '[SCANNER]\r\nNAME=gone:0\r\n' >"$X11_OUT/data/DOCIMAGESCAN.INI"
login
wait_window 'Title and Registration'
# The list: from Find to the grid, the second row (D200), Open.
key Tab Down Down ctrl+o
wait_active 'Registration Data entry'
key alt+m
key Tab space
wait_active '^raz$'
expect_text 'Scanner settings are different than connected scanner' '^raz$'
key Return
wait_active 'Document Image Option'
key Escape
wait_gone 'Document Image Option'
wait_active '^raz$'
expect_text 'No scanning device connected' '^raz$'
key Return
wait_active 'Registration Data entry'
# Again, and this time a scanner is chosen and saved.
key space
wait_active '^raz$'
key Return
wait_active 'Document Image Option'
key alt+o alt+Down Down Return alt+s
wait_gone 'Document Image Option'
wait_gone '^Scan$' 60
wait_active 'Registration Data entry'
expect_text '/  10' 'Registration Data entry'
# From Scan to Save (File, then Save).
key Tab Tab space
wait_active '^raz$'
expect_text 'Some documents are not assigned with Doc Type' '^raz$'
key Return
_untyped_gone() { ! _texts_match 'Some documents are not assigned' '^raz$'; }
poll "$X11_WAIT" _untyped_gone || fail "the document-type message is still shown"
wait_active 'Registration Data entry'
