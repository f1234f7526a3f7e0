# Transactions > Calendar; a new appointment on cells chosen by keyboard (Down
# to 10:00, Shift+Down to 12:00, Ctrl+N); the Appointment dialog is cancelled
# with Escape; Enter reopens it, Enter keeps it; Ctrl+X closes the calendar
# and leaves no empty frame; the program stays.
login
key alt+t c
expect_text 'Day view' "$X11_MAIN_TITLE"
key Down Down Down Down shift+Down shift+Down shift+Down ctrl+n
wait_active '^Appointment'
type_text 'Bank deposit'
key Escape
wait_gone '^Appointment'
wait_main
key Return
wait_active '^Appointment'
key Return
wait_gone '^Appointment'
shot calendar-day
key ctrl+x
wait_main
refuse_text 'Day view' "$X11_MAIN_TITLE"
