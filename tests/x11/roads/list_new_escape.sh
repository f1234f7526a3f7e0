# The registration list's New (Ctrl+N), then Escape on the New Transaction
# dialog; then New again and the dialog's Cancel button (Alt+C).
login
wait_window 'Title and Registration'
for leave in Escape alt+c; do
    key ctrl+n
    wait_active 'New Transaction'
    key "$leave"
    wait_gone 'New Transaction'
    wait_main
done
