* Trelm code reaches the project store: a new project is written at once
* and holds its project node alone (list index 0, index path 0)
local h : environment HOME
mkdir "`h'/w"
trelm: h = ov_local("h") + "/w"
trelm: id = _proj_new("p", h + "/p.ovpr", 1)
trelm: id >= 0
trelm: _proj_get_size(id), _proj_get_node_type(id, 0), _proj_get_node_level(id, 0)
trelm: _proj_get_indexpath(id, 0, ip = "old"), ip
trelm: nm = .
trelm: _proj_get_node_name(id, 0, nm)
trelm: nm
trelm: _proj_get_node_path(id, 0, 0, pt = .), pt == h + "/p.ovpr"
* groups and files: new containers start expanded, paths kept as stored
* or absolute, list indexes in the tree's pre-order
trelm: g = _proj_add_node(id, 0, "code", 1, "", 1, 0); g
trelm: _proj_get_node_collapsed(id, g), _proj_get_node_children_no(id, 0)
trelm: f = _proj_add_node(id, g, "a.do", 0, "sub/a.do", 1, 0); f
trelm: _proj_add_node(id, 0, "b.log", 0, "/elsewhere/b.log", 0, 0)
trelm: _proj_get_size(id), _proj_get_node_level(id, f), _proj_get_node_pathisrel(id, f)
trelm: _proj_get_node_path(id, f, 0, pt)
trelm: pt
trelm: _proj_get_node_path(id, f, 1, pt), pt == h + "/sub/a.do"
trelm: _proj_get_indexpath(id, f, ip), ip
trelm: _proj_get_indexpath(id, 3, ip), ip
trelm: _proj_get_listindex(id, (0, 0, 0)), _proj_get_listindex(id, (0\0\0)), _proj_get_listindex(id, (0, 1))
trelm: _proj_get_listindex(id, J(1, 0, .)), _proj_get_listindex(id, (0, 5))
trelm: _proj_chg_node_collapsed(id, g), _proj_get_node_collapsed(id, g)
trelm: _proj_get_list(id)
* saved and opened again, the tree reads back whole; removing the group
* takes its file with it
trelm: _proj_save(id, "")
type "`h'/w/p.ovpr"
* a new project file gets the usual mode; a saved one keeps its own
shell stat -c %a "`h'/w/p.ovpr"
shell chmod 640 "`h'/w/p.ovpr"
trelm: _proj_save(id, "")
shell stat -c %a "`h'/w/p.ovpr"
trelm: id2 = _proj_open(h + "/p.ovpr", 1); id2 != id
trelm: _proj_get_size(id2), _proj_get_node_collapsed(id2, 1), _proj_get_node_path(id2, 2, 0, pt)
trelm: pt
trelm: _proj_get_node_name(id2, 3, nm), _proj_get_node_pathisrel(id2, 3)
trelm: nm
trelm: _proj_remove_node(id2, 1), _proj_get_size(id2)
trelm: _proj_remove_node(id2, 0)
* an unknown project or node gives -1 and leaves the output as it was
trelm: nm = "kept"; ip = (7, 7)
trelm: _proj_get_node_name(99, 0, nm)
trelm: nm
trelm: _proj_get_node_path(id, 42, 0, nm)
trelm: nm
trelm: _proj_get_indexpath(99, 0, ip), ip
trelm: _proj_get_size(99), _proj_get_node_type(id, 42), _proj_get_node_type(id, -1)
* ids and indexes: a fraction is truncated; missing or outside 32 bits
* fails the check; a wrong kind or shape of argument gives -1 quietly
trelm: _proj_get_node_type(id + 0.9, 0.5), _proj_get_node_type(., 0), _proj_get_node_type(id, 1e10)
trelm: _proj_get_node_type(id, -1e10), _proj_get_size("0"), _proj_get_size((0, 0))
trelm: _proj_open(1, 1)
trelm: _proj_new("p", h + "/q.ovpr", .)
trelm: _proj_add_node(id, 0, "x", 0, 5, 1, 0)
* the index path must be a real vector of at most 30 elements
trelm: _proj_get_listindex(0, (1,2\3,4))
trelm: _proj_get_listindex(0, ("0", "1"))
trelm: _proj_get_listindex(id, J(1, 31, 0)), _proj_get_listindex(id, (0, .))
trelm: _proj_get_listindex("0", (1,2\3,4))
* a project file that is not one opens nothing
file open fh using "`h'/w/bad.ovpr", write text
file write fh "<project name=" _char(34) "p" _char(34) "><group>" _n
file close fh
file open fh using "`h'/w/dtd.ovpr", write text
file write fh "<?xml version=" _char(34) "1.0" _char(34) "?>" _n
file write fh "<!DOCTYPE project [<!ENTITY x SYSTEM " _char(34) "file:///etc/passwd" _char(34) ">]>" _n
file write fh "<project name=" _char(34) "&x;" _char(34) "/>" _n
file close fh
file open fh using "`h'/w/other.ovpr", write text
file write fh "<notes/>" _n
file close fh
trelm: _proj_open(h + "/bad.ovpr", 1), _proj_open(h + "/dtd.ovpr", 1), _proj_open(h + "/other.ovpr", 1)
trelm: _proj_open(h + "/none.ovpr", 1), _proj_new("p", h + "/nofolder/p.ovpr", 1)
* names with the characters XML marks up, and beyond ASCII, read back whole
trelm: odd = "a<&>" + char(34) + "'é 😀" + char(9) + "z"
trelm: id3 = _proj_new("q", h + "/q.ovpr", 1); _proj_add_node(id3, 0, odd, 1, "", 1, 0)
trelm: _proj_add_node(id3, 1, odd + ".do", 0, odd + ".do", 1, 0)
trelm: _proj_save(id3, ""), _proj_open(h + "/q.ovpr", 1)
trelm: _proj_get_node_name(id3 + 1, 1, nm), nm == odd
trelm: _proj_get_node_path(id3 + 1, 2, 0, pt), pt == odd + ".do", _proj_get_node_pathisrel(id3 + 1, 2)
