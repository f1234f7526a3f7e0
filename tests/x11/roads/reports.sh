# Transactions > Reports; today's Debit Summary previewed with Get Dates
# (Alt+G), the preview closed with Escape, the Reports window closed with
# Ctrl+F4; the program stays.
login
key alt+t p
wait_main
expect_text 'Debit Summary' "$X11_MAIN_TITLE"
key alt+g
wait_active 'Debit Summary'
shot reports-preview
key Escape
wait_main
shot reports-window
key ctrl+F4
wait_main
refuse_text 'Get Dates' "$X11_MAIN_TITLE"
