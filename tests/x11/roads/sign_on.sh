# Sign on as the demo clerk: the main window comes up with the registration
# list inside it and the clerk's name in the status bar.
login
expect_text 'Title and Registration' "$X11_MAIN_TITLE"
expect_text 'CLERK1' "$X11_MAIN_TITLE"
