# x11-sane: test
# The Documents page of a completed registration: Scan finds the configured
# scanner gone, says so and opens "Document Image Option"; Escape there ends
# with "No scanning device connected". Scan again, choose the test scanner and
# save the settings (Alt+S): the feeder's ten pages come in. Save with untyped
# pages says why nothing is saved. The program stays.
"$build/bin/raz-cli" regt new --data-root "$X11_OUT/data" --control D200 --type N OwnNames=1 Own1FirstName=JANE \
    Own1LastName=DOE Own1Type=I Own1Character=123456789 OwnAddress1="100 N SENATE AVE" OwnCity=INDIANAPOLIS \
    OwnState=IN OwnZIP=46204 OwnCounty=49 VehicleStatus=N Cost=25000 NotaryDate="$(date -d yesterday +%Y-%m-%d)" \
    VehType=PA VehMake=NISSAN VehBody=4D VehYear=2018 VehVIN=1N4AL3AP3JC231456 PrevVehGrossWeight=PAS \
    RepDecal=26000 >"$X11_OUT/regt.out" 2>&1 </dev/null
echo train1 | "$build/bin/raz-cli" send --data-root "$X11_OUT/data" --cmf DEMO01 --user CLERK1 --control D200 \
    >"$X11_OUT/send.out" 2>&1 || fail "raz-cli send: $(cat "$X11_OUT/send.out")"
printf '[SCANNER]\r\nNAME=gone:0\r\n' >"$X11_OUT/data/DOCIMAGESCAN.INI"
login
wait_window 'Title and Registration'
# The list: from Find to the grid, the second row (D200), Open.
key Tab Down Down ctrl+o
wait_active 'Registration Data entry'
key alt+m
key Tab space
wait_active '^raz$'
expect_text 'Scanner settings are different than connected scanner' '^raz$'
key Return
wait_active 'Document Image Option'
key Escape
wait_gone 'Document Image Option'
wait_active '^raz$'
expect_text 'No scanning device connected' '^raz$'
key Return
wait_active 'Registration Data entry'
# Again, and this time a scanner is chosen and saved.
key space
wait_active '^raz$'
key Return
wait_active 'Document Image Option'
key alt+o alt+Down Down Return alt+s
wait_gone 'Document Image Option'
wait_gone '^Scan$' 60
wait_active 'Registration Data entry'
expect_text '/  10' 'Registration Data entry'
# From Scan to Save (File, then Save).
key Tab Tab space
wait_active '^raz$'
expect_text 'Some documents are not assigned with Doc Type' '^raz$'
key Return
_untyped_gone() { ! _texts_match 'Some documents are not assigned' '^raz$'; }
poll "$X11_WAIT" _untyped_gone || fail "the document-type message is still shown"
wait_active 'Registration Data entry'
