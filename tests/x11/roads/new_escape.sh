# Transactions > Registration Data Entry, then Escape on the New Transaction
# dialog: the dialog goes, the program stays, no empty window is left behind.
login
key alt+t r
wait_active 'New Transaction'
key Escape
wait_gone 'New Transaction'
wait_main
refuse_text 'Registration Data [Ee]ntry' "$X11_MAIN_TITLE"
