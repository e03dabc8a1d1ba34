*! _view_helper: the view command's ado-file half; hands its request to _view
program define _view_helper
	version 14
	_view `0'
end
