# Transactions > Inquiry Data Entry, then Cancel on the control-number box.
login
key alt+t q
wait_active 'Control'
key Escape
wait_gone 'Enter Control'
wait_main
