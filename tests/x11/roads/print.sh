# Printing from the registration list on a machine without a printer: a
# completed registration, Ctrl+P drops the document menu down, Down and Return
# print its Title Application, which is saved to PDF in the company's Printer
# folder and the clerk is told where (Return closes the message). Ctrl+P
# again and Escape closes the menu. The program stays.
"$build/bin/raz-cli" regt new --data-root "$X11_OUT/data" --control P300 --type N OwnNames=1 Own1FirstName=JANE \
    Own1LastName=DOE Own1Type=I Own1Character=123456789 OwnAddress1="100 N SENATE AVE" OwnCity=INDIANAPOLIS \
    OwnState=IN OwnZIP=46204 OwnCounty=49 VehicleStatus=N Cost=25000 NotaryDate="$(date -d yesterday +%Y-%m-%d)" \
    VehType=PA VehMake=NISSAN VehBody=4D VehYear=2018 VehVIN=1N4AL3AP3JC231456 PrevVehGrossWeight=PAS \
    RepDecal=26000 >"$X11_OUT/regt.out" 2>&1 </dev/null
echo train1 | "$build/bin/raz-cli" send --data-root "$X11_OUT/data" --cmf DEMO01 --user CLERK1 --control P300 \
    >"$X11_OUT/send.out" 2>&1 || fail "raz-cli send: $(cat "$X11_OUT/send.out")"
# The run saved its own title application; the list's print makes it again.
rm -f "$X11_OUT"/data/DATA/Company*/Printer/*TitleApplicationP300.pdf
login
wait_window 'Title and Registration'
# From Find to the grid and its row (P300); Print drops the document menu.
key Tab Down Down ctrl+p
key Down Return
wait_active '^raz$'
expect_text 'saved to PDF' '^raz$'
shot saved
key Return
wait_main
ls "$X11_OUT"/data/DATA/Company*/Printer/*TitleApplicationP300.pdf >/dev/null 2>&1 \
    || fail "no Title Application PDF in the company's Printer folder"
# The menu again, left with Escape.
key ctrl+p Escape
wait_main
assert_alive
