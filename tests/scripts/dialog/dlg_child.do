* Child dialogs: made by the parent's create CHILD, numbered in the family,
* handing their built command back to the parent.
quietly cd ../../fixtures/dialog
_dialog create p
.p_dlg.create STRING result
.p_dlg.create STRING seen
_dialog run p_dlg
.p_dlg.create CHILD t
display "`.p_dlg.t._dlg_rsrcname'"
.p_dlg.create CHILD t
display "`.p_dlg.t._dlg_rsrcname'"
.p_dlg.create CHILD t AS c2
display "`.p_dlg.c2._dlg_rsrcname' `.p_dlg._dlg_childCount.value'"
display "`.p_c1._parent' `.p_c1._dlg_baseParent' `.p_c1.PARENT._dlg_rsrcname' `.p_c1._dlg_isChild' `.p_c1._dlg_modal'"
* the parent's OK waits while a child is open
.p_dlg.Ok
* nothing queued
display "[`.p_dlg._dlg_CLSTODO']"
* the child's OK fills the exit string and sends the OK action
.p_dlg.t.setExitString result
.p_dlg.t.setExitAction "script got"
.p_dlg.t.setSubmitAction "program command"
display "`.p_c1._dlg_cmdOkAction' / `.p_c1._dlg_cmdSubmitAction'"
.p_c1.main.ed_x.value = "z"
.p_c1.Ok
display "`.p_dlg.result.value' / `.p_dlg.seen.value'"
* the child talks back through PARENT, the parent through the child object
.p_c2.PARENT.callthru "script got"
.p_dlg.c2.callthru "script nosuch"
display "`.p_dlg.seen.value'"
* value members of the child's resource
.p_dlg.c2.create STRING back
.p_dlg.c2.create LIST items
display "`.p_c2.back._parent'"
capture noisily .p_dlg.c2.create WIDGET w
display _rc
* a child of a child counts in the base's family
.p_c2.create CHILD t AS g
display "`.p_c2.g._dlg_rsrcname' `.p_c3._dlg_baseParent' `.p_c3._parent'"
* errors
capture noisily .p_dlg.create CHILD t AS
display _rc
capture noisily .p_dlg.t.callthru
display _rc
capture noisily .p_dlg.create CHILD t AS seen
display _rc
capture noisily .p_dlg.create CHILD t extra
display _rc
capture noisily .p_dlg.create CHILD t, nosuch
display _rc
capture noisily .p_dlg.c2.setExitString
display _rc
* Cancel of the parent cancels the open children first
.p_dlg.Cancel
capture .p_c2.Ok
display _rc
capture .p_dlg.Ok
display _rc

* The helper dialogs of variable lists build one term each
foreach d in _vl_fv_internal _vl_fvanova_internal _vl_ts_internal _vn_ts_internal _vl_fvts_internal {
    _dialog show `d'
    .`d'_dlg.main.vn_1.value = "g"
    .`d'_dlg.GetSubmit
}
._vl_fv_internal_dlg.main.rb_fac.value = 0
._vl_fv_internal_dlg.main.rb_full.value = 1
._vl_fv_internal_dlg.GetSubmit
._vl_fv_internal_dlg.main.vn_2.value = "h"
._vl_fv_internal_dlg.GetSubmit
._vl_fvts_internal_dlg.main.ck_ts.value = 1
._vl_fvts_internal_dlg.GetSubmit
_dialog discard
* opened as a child, a helper's OK hands its term to the parent
_dialog show p
.p_dlg.create CHILD _vl_ts_internal AS ts
.p_dlg.ts.setExitString result
local c `.p_dlg.ts._dlg_rsrcname'
display "`c'"
.`c'.main.vn_1.value = "gdp"
.`c'.main.sp_n.value = 2
.`c'.Ok
display "`.p_dlg.result.value'"
* a dialog that must not open beside a running command: no child comes of
* it and the family keeps its count; the dialog command itself opens it
display "`.p_dlg._dlg_childCount.value'"
.p_dlg.create CHILD sync
capture confirm existence `.p_dlg.sync._dlg_rsrcname'
display _rc " `.p_dlg._dlg_childCount.value'"
_dialog show sync
display "`.sync_dlg.main.ed_a.value'"
_dialog discard
