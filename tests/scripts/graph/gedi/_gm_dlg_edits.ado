* the editor's edit command, as the stand-in's tests see it
program _gm_dlg_edits
    di `"_gm_dlg_edits [`0']"'
end
