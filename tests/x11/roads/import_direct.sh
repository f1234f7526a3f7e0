# The direct road: a station set to import from the maker's deal service.
# Import (Ctrl+I) opens "Direct Import Request"; Escape cancels it and nothing
# is imported; Import again, a deal number typed and Import (Alt+I): the
# registration is listed.
ini="$X11_OUT/data/RACONFIG.INI"
[ -f "$ini" ] || fail "no station settings file $ini"
sed -i '/^\[APPLICATION\]/a ImportTypeFileOrDirect=D' "$ini"
printf '\n[DEMO01]\nCISIMPDMS=QZN\nEnterpriseID=ENT1\nStoreID=STORE1\nDMSExtn=ADP\n' >>"$ini"
printf '[DEMO01ADP]\nEnt=ENT1\nStore=STORE1\n' >>"$X11_OUT/data/RACONFIGRUZ.INI"
login
key ctrl+i
wait_active 'Direct Import Request'
shot direct-request
key Escape
wait_gone 'Direct Import Request'
wait_main
refuse_text 'D0000007' "$X11_MAIN_TITLE"
key ctrl+i
wait_active 'Direct Import Request'
type_text D0000007
key alt+i
wait_gone 'Direct Import Request' 60
wait_main
expect_text 'D0000007' "$X11_MAIN_TITLE"
shot direct-imported
