# Deal import with the selection list. Signed on, three deal files of the
# generic DMS arrive in the import folder: the automatic start converts them
# and shows "Import Registration"; Escape leaves it with nothing imported.
# Import (Ctrl+I) in the registration list says nothing new came and shows the
# list again; all rows selected (Ctrl+A) and imported (Alt+I) each say
# "Successful"; Exit (Alt+X) and the registrations are listed.
ini="$X11_OUT/data/RACONFIG.INI"
[ -f "$ini" ] || fail "no station settings file $ini"
sed -i '/^\[APPLICATION\]/a ImportExtension=GEN\nImportDialogSetting=1' "$ini"
login
"$build/bin/raz-testhost" dms drop --format GEN --count 3 --per-file 1 --dir "$X11_OUT/data/MoxImport" \
    >"$X11_OUT/drop.out" 2>&1 || fail "dms drop: $(cat "$X11_OUT/drop.out")"
wait_active 'Import Registration'
shot import-list
key Escape
wait_gone 'Import Registration'
wait_main
refuse_text 'G0000002' "$X11_MAIN_TITLE"
key ctrl+i
wait_active '^raz$'
expect_text 'No additional file was imported' '^raz$'
key Return
wait_active 'Import Registration'
key ctrl+a alt+i
expect_text 'Successful' 'Import Registration'
shot after-import
key alt+x
wait_gone 'Import Registration'
wait_main
expect_text 'G0000002' "$X11_MAIN_TITLE"
shot imported
