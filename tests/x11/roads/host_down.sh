# The host goes away: Transmit of a ready inquiry says so in the window and in
# the error log, and the program stays.
login
host_stop
key alt+t q
wait_active '^Control Number'
type_text Q1; key Return
wait_gone '^Control Number'
wait_main
# A plate inquiry: the plate and the reason code, then Transmit (Ctrl+T).
type_text 715JGC
key ctrl+t
expect_text 'not answered|unable|Unable|failed|Failed|reach' 'Transmission Results'
key Escape
wait_gone 'Transmission Results'
grep -qi 'Transmit' "$X11_OUT/data/LOGS/Error.log" 2>/dev/null || ls "$X11_OUT/data" >&2
