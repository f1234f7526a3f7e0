# Utilities (Alt+U). Recover Registration Record (C): New (Alt+N) asks for a
# control number, Enter adds it as "Unsent"; Exit (Alt+X) keeps it on the
# list. Retrieve Recovery List (L): Transmit (Alt+T) asks the host, which
# holds nothing: "No transaction found."; Escape closes it. Backup (B): a file
# name typed in "Specify Backup File" and Save (Alt+S) write the archive; the
# program stays.
login
key alt+u c
wait_active '^Recover Registration Record$'
key alt+n
wait_active '^Recover Control Number$'
type_text rc0001
key Return
wait_active '^Recover Registration Record$'
expect_text 'RC0001' '^Recover Registration Record$'
expect_text 'Unsent' '^Recover Registration Record$'
shot recover
key alt+x
wait_gone '^Recover Registration Record$'
wait_main
grep -q '^RC0001' "$X11_OUT/data/DATA/Company 1/Recover.txt" || fail "RC0001 is not on the recovery list"

key alt+u l
wait_active '^Retrieve Recovery List$'
shot recovery-list
key alt+t
expect_text 'No transaction found' '^raz$'
key Return
wait_active '^Retrieve Recovery List$'
key Escape
wait_gone '^Retrieve Recovery List$'
wait_main

key alt+u b
wait_active 'Specify Backup File'
shot backup-file
out=$(cd "$X11_OUT" && pwd)
type_text "$out/day1"
key alt+s
wait_gone 'Specify Backup File'
wait_main
poll 30 test -s "$X11_OUT/day1.zip" || fail "no archive $X11_OUT/day1.zip"
