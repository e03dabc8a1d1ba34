* The SEM window's contextual strip, property sheet, groups and text
* dialog, on the stand-in window: the model prints the signals they send
gdi init 6 4 255 255 255, sem name(sem1)
do ../../fixtures/sem/sg_model.do
_sedi debug 2
.__SEMG = .null.new
.__SEMG.Declare dbsettings = .null.new
* a path, a covariance: their constraint, the mirror, Properties
_sedi toolbar sem1 sg__path
@semstrip show
_sedi toolbar sem1 sg__cov
@semstrip all
@semstrip edit 10012
* an exogenous latent: name, mean and variance; an endogenous one: name,
* intercept and the error group
.__SEMG.dbsettings.Declare string isexog = "1"
.__SEMG.dbsettings.Declare string lname = "F1"
_sedi toolbar sem1 sg__latvar
@semstrip show
* the variance left unedited sends nothing; 1 sends it, the same 1 again
* nothing
@semstrip edit 10011
@semstrip edit 10011  1 
@semstrip edit 10011 1
* an invalid name: the alert and nothing sent, the same text again nothing;
* a macro character goes as typed, a double quote in compound quotes, a
* text no literal holds not at all
@semstrip edit 10003 a b
@semstrip edit 10003 a b
@semstrip edit 10003 F2
@semstrip edit 10010 cost $x
@semstrip edit 10010 say "hi"
@semstrip edit 10010 say "hi"'
.__SEMG.dbsettings.isexog = "0"
_sedi toolbar sem1 sg__latvar
@semstrip show
@semstrip edit 10006
* an exogenous observed variable of a gsem diagram: the combo alone
.__SEMG.dbsettings.isexog = "1"
.__SEMG.dbsettings.Declare string varname = "x1"
_sedi estmode sem1 1
_sedi toolbar sem1 sg__obsvar
@semstrip show
@semstrip edit 10000 i.x2
@semstrip edit 10000 2x
* a multinomial response: the level combo; level label "two" is value 2
.__SEMG.dbsettings.isexog = "0"
.__SEMG.dbsettings.Declare string familylink = "multinomial logit"
.__SEMG.dbsettings.Declare string basename = "y"
.__SEM_STYLES_LABEL = .null.new
.__SEM_STYLES_LABEL.Declare array familylink = {"Gaussian, identity", "Multinomial, logit"}
.__SEM_STYLES_LABEL.Declare array cts__level = {"one", "two"}
.__SEM_STYLES = .null.new
.__SEM_STYLES.Declare array familylink = {"gaussian identity", "multinomial logit"}
.__SEM_STYLES.Declare array cts__level = {"1", "2"}
_sedi toolbar sem1 sg__glmresp
@semstrip all
@semstrip edit 10026 two
@semstrip edit 10024 Multinomial, logit
@semstrip edit 10024 Gaussian, identity
* an area's colour by its label; a text without the size list: the combo
* alone
.__SEM_STYLES_LABEL.Declare array color = {"Navy blue", "Red"}
.__SEM_STYLES.Declare array color = {"navy", "red"}
_sedi toolbar sem1 sg__area
@semstrip show
@semstrip edit 10019 Navy blue
@semstrip edit 10019 crimson
_sedi toolbar sem1 sg__text
@semstrip show
_sedi toolbar sem1 none
@semstrip all
* the property sheet: two rows of a category, a new one; after a reset all
* open
_sedi propsheet_reset sem1
_sedi propsheet_add sem1 Variable Name "x 1" "the name"
_sedi propsheet_add sem1 Variable Label "Income" ""
_sedi propsheet_add sem1 Results Mean "2.5" "the mean"
_sedi propsheet_refresh sem1
@semwindow show
_sedi propsheet_clear sem1
@semwindow show
* groups: a group shown from the model's names; -1 disables and keeps them
.__SEMG.dbsettings.Declare array groups = {"male", "female"}
_sedi group sem1 1
@semwindow show
_sedi group sem1 -1
@semwindow show
* the text dialog changing the selected text: Cancel sends nothing, OK
* the text with its lines joined by the separator
_sedi showdialog sem1 sg__textedit
@semtext cancel
_sedi showdialog sem1 sg__textedit
@semtext ok l1\nl2
* a new text at a point: in compound quotes when it holds a double quote,
* macro characters as typed; one holding "' is refused and sends nothing
@semtext add 12 34
@semtext ok l1\nl2
@semtext add 12 34
@semtext ok say "hi" for $x `y'
_sedi showdialog sem1 sg__textedit
@semtext ok say "hi" for $x
@semtext add 12 34
@semtext ok x"'y
@semtext add 12 34
@semtext cancel
gdi objectbgn rectangle
gdi rectangle 1000 1000 5000 8000
gdi objectend
gdi objectbgn rectangle
gdi rectangle 20000 1000 24000 8000
gdi objectend
gdi objectbgn line 0 1
gdi line 5000 4500 20000 4500
gdi objectend
gdi end
* objects chosen by number: a list, one out of range (cleared), none; the
* count itself leads the list and names nothing, punctuation separates
* ("/" is no range), a leading double quote is skipped, one above the count
* is refused
_sedi selected sem1 0 2
@semcanvas show
_sedi selected sem1 2 -1
@semcanvas show
_sedi selected sem1 3 2,0
@semcanvas show
_sedi selected sem1 "0/2"
@semcanvas show
_sedi selected sem1 4
@semcanvas show
_sedi selected sem1 1
_sedi selected sem1
@semcanvas show
