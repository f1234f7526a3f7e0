# Utilities (Alt+U). Recover Registration Record (C): New (Alt+N) asks for a
# control number, Enter adds it as "Unsent"; Exit (Alt+X) keeps it on the
# list. Retrieve Recovery List (L): Transmit (Alt+T) asks the host, which
# holds nothing: "No transaction found."; Escape closes it. Backup (B): a file
# name typed in "Specify Backup File" and Save (Alt+S) write the archive.
# Restore (R): the support code of the day in "Password Entry", the archive
# named in "Select Archive file" and Open (Alt+O) put it back; the program
# stays.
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

code=$("$build/bin/raz-testhost" support-code --data "$X11_OUT/host" --user CLERK1 2>/dev/null | tail -n1)
[ -n "$code" ] || fail "no support code from the test host"
key alt+u r
wait_active '^Password Entry$'
shot password-entry
type_text "$code"
key Return
wait_active 'Select Archive file'
type_text "$out/day1.zip"
key alt+o
wait_gone 'Select Archive file'
wait_main
poll 30 grep -q 'Restore Completed Successfully' "$X11_OUT/data/LOGS/Restore.log" \
    || fail "no restore in the log: $(ls "$X11_OUT/data" "$X11_OUT/data/LOGS" 2>&1 | tr '\n' ' ')"
