# Filter Observations: the grid's filter from a condition and a range,
# both checked by the parser first; Remove clears it; re-filtering held
# off leaves the filter owed, shown by the status bar's star.
type set obs 20
key Return
type generate x = _n
key Return
type browse
key Return
wait
menu filterObservations
state FilterObservations/applyButton
state FilterObservations/removeButton
state FilterObservations/autoRefilterBtn
# A condition without the word gets it in front.
click FilterObservations/expressionField
type x>1
key Return
state DataEditor/gridView
defilter_tick
state FilterObservations/applyButton
state FilterObservations/removeButton
# One typed with it stands as typed.
key Ctrl+A
type if x>15
defilter_tick
click FilterObservations/applyButton
show DataEditor/gridView
# From 5 to 9, with no condition.
key Ctrl+A
key Backspace
click FilterObservations/byObsRadio
state FilterObservations/inRangeField
click FilterObservations/fromField
key Ctrl+A
type 5
click FilterObservations/toField
key Ctrl+A
type 9
defilter_tick
click FilterObservations/applyButton
state DataEditor/gridView
# A number above N is refused, with N in the message; nothing changes.
key Ctrl+A
type 30
answer 1000
defilter_tick
click FilterObservations/applyButton
alerts
state DataEditor/gridView
key Ctrl+A
type 9
# A condition the parser refuses, one longer than the grid keeps, and a
# range the parser refuses get their sheets; the filter stays.
click FilterObservations/expressionField
type x>>1
answer 1000
defilter_tick
click FilterObservations/applyButton
alerts
key Ctrl+A
type x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1 | x==1
answer 1000
defilter_tick
click FilterObservations/applyButton
alerts
key Ctrl+A
key Backspace
click FilterObservations/inRangeRadio
click FilterObservations/inRangeField
key Ctrl+A
type 5/
answer 1000
defilter_tick
click FilterObservations/applyButton
alerts
state DataEditor/gridView
# Both empty: no filter.
key Ctrl+A
key Backspace
defilter_tick
click FilterObservations/applyButton
state DataEditor/gridView
defilter_tick
state FilterObservations/removeButton
# Re-filtering off: a data change leaves the filter owed; Apply is
# enabled with the texts unchanged.
type in 1/4
key Return
click FilterObservations/autoRefilterBtn
click main/commandView
type drop in 1
key Return
wait
show DataEditor/filterLabel
defilter_tick
state FilterObservations/applyButton
state FilterObservations/autoRefilterBtn
state DataEditor/gridView
# Switching it on re-applies at once.
click FilterObservations/autoRefilterBtn
show DataEditor/filterLabel
state DataEditor/gridView
grab FilterObservations de-filter-window
click FilterObservations/removeButton
state DataEditor/gridView
