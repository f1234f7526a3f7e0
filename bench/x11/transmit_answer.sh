# Timed road (not a test): from the Ctrl+T that sends a ready plate inquiry to
# the "Transmission Results" window showing the host's answer, real key events
# under Xvfb against the demo host on loopback. Run:
#   bash tests/x11/run_road.sh bench/x11/transmit_answer.sh
# Prints one line per run: "transmit-to-answer <ms> ms"; BENCH_RUNS runs (5).
# The accepted inquiry's printout comes first: without a printer it is saved
# to PDF and a notice says where; the road closes it at once (Return), so the
# figure includes drawing the printout and that key press.
login
for n in $(seq "${BENCH_RUNS:-5}"); do
    key alt+t q
    wait_active '^Control Number'
    type_text "B$n"; key Return
    wait_gone '^Control Number'
    wait_main
    key Tab; type_text 715JGC
    key Tab alt+Down Down Return
    expect_text 'Ready to Send' "$X11_MAIN_TITLE"
    t0=$(date +%s%N)
    xdotool key ctrl+t
    noticed=0
    until xdotool search --onlyvisible --name 'Transmission Results' >/dev/null 2>&1; do
        [ $(( ($(date +%s%N) - t0) / 1000000 )) -gt 20000 ] && fail "no answer within 20 s"
        if [ "$noticed" = 0 ] && xdotool search --onlyvisible --name '^raz$' >/dev/null 2>&1; then
            noticed=1
            xdotool key Return
        fi
        sleep 0.005
    done
    t1=$(date +%s%N)
    echo "transmit-to-answer $(( (t1 - t0) / 1000000 )) ms"
    expect_text "B$n: answered by the host" 'Transmission Results'
    key Return
    wait_gone 'Transmission Results'
done
