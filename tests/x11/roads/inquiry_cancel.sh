# Transactions > Inquiry Data Entry, then Cancel on the control-number box.
login
key alt+t q
wait_active '^Control Number'
key Escape
wait_gone '^Control Number'
wait_main
