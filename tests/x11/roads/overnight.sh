# The daily processing is due at sign-on (the station's next run was
# yesterday): "Daily Maintenance" marks each task of the demo company, says
# "Daily Processing Complete" and waits; Close (Alt+C) leaves the main
# window, and the next run is set for tomorrow.
ini="$X11_OUT/data/RACONFIG.INI"
[ -f "$ini" ] || fail "no station settings file $ini"
sed -i "/^\[APPLICATION\]/a NextDailyProcessingTime=$(date -d yesterday +%m/%d/%Y) 01:00:00" "$ini"
login_submit
poll 60 _has_window 'Verification Method|Daily Maintenance' || fail "neither the verification question nor the daily processing came"
answer_verification
wait_active '^Daily Maintenance$' 60
expect_text 'Daily Processing Complete' '^Daily Maintenance$' 120
shot daily-maintenance
key alt+c
wait_gone '^Daily Maintenance$'
wait_main
grep -q "^NextDailyProcessingTime=$(date -d tomorrow +%m/%d/%Y)" "$ini" || fail "the next run is not tomorrow: $(grep NextDaily "$ini")"
