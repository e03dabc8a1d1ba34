* the editor's object dialog, as the stand-in's tests see it
program gr_ed_db
    di "gr_ed_db [`0']"
end
