# The Accounting List of a company with the ADP interface set up (no DMS
# listening): Transactions > Accounting List opens it; New (Alt+N) asks the
# accounting date, Escape cancels the request; New again, OK (Alt+O) and Yes post the
# day (the interface dialog closed with Escape), which ends as "MOX Connection
# Failure" in the list; Display (Alt+Y) previews it.
echo dmspw | "$build/bin/raz-cli" acct setup --data-root "$X11_OUT/data" --cmf DEMO01 --adp 127.0.0.1:9 \
    --dms-user ACCT1 >"$X11_OUT/acct.out" 2>&1 || fail "raz-cli acct setup: $(cat "$X11_OUT/acct.out")"
login
key alt+t a
wait_active 'Accounting List'
key alt+n
wait_active 'New Posting Request'
key Escape
wait_gone 'New Posting Request'
wait_active 'Accounting List'
key alt+n
wait_active 'New Posting Request'
key alt+o
wait_active '^raz$'
key alt+y
wait_window 'ADP Accounting Interface'
wait_active '^raz$'
key Return
wait_active 'ADP Accounting Interface'
key Escape
wait_gone 'ADP Accounting Interface'
expect_text 'MOX Connection Failure'
# Display (Alt+Y) previews the day's posting status; Escape closes the preview.
key alt+y
wait_active 'Accounting Posting Status'
shot posting-status
key Escape
wait_active 'Accounting List'
# Tools > Options shows the ADP page (Alt+U) with the settings set up above;
# Update opens the template window, then the definitions window; Escape closes
# each and then the options.
key ctrl+F4
wait_main
key alt+o o
wait_active '^Options$'
key alt+u
expect_text 'ACCOUNTING' '^Options$'
shot options-adp
# Update (Alt+D) opens the posting template; Escape closes it.
key alt+d
wait_active 'Define ADP Posting Template'
shot template
key Escape
wait_active '^Options$'
# Posting Definitions (Alt+F), Update: the definitions window; Escape closes it.
key alt+f alt+d
wait_active 'Define Posting Template Definition'
shot definitions
key Escape
wait_active '^Options$'
key Escape
wait_gone '^Options$'
wait_main
