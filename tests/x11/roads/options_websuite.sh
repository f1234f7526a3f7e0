# Tools > Options at an ADP web-suite station: the "ADP WebSuite" page (Alt+W)
# with its connection row and groups; Add (Alt+A) a group keyed into the grid
# (SALES, Enter), Escape closes the window; the program stays.
ini="$X11_OUT/data/RACONFIG.INI"
[ -f "$ini" ] || fail "no station settings file $ini"
sed -i '/^\[APPLICATION\]/a ImportExtension=ADP\nADPWebSuite=1' "$ini"
login
key alt+o o
wait_active '^Options$'
key alt+w
expect_text 'Define ADP Web Suite Groups' '^Options$'
key alt+a
sleep 1 # a mnemonic clicks its button 100 ms later (Qt's animated click)
type_text SALES
key Return
expect_text 'SALES' '^Options$'
shot websuite
key Escape
wait_gone '^Options$'
wait_main
# Import (Ctrl+I) at this station first offers the ADP deal recovery; Escape
# leaves it and the run goes on to the deal files, of which there are none.
key ctrl+i
wait_active 'ADP Recover Deal Records'
shot adp-recover
key Escape
wait_gone 'ADP Recover Deal Records'
wait_active '^raz$'
expect_text 'No additional file was imported' '^raz$'
key Return
wait_main
