# Sign on as the demo clerk: the main window comes up with the transaction list.
login
wait_window 'Title and Registration'
expect_text 'CLERK1' "$X11_MAIN_TITLE"
