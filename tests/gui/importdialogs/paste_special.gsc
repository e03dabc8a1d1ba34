# Paste Special, a sheet on the Data Editor. Comma-separated text opens
# with the comma chosen; a first row that can name the variables enables
# the names box, which starts off: the preview then names its columns
# <var 1>, <var 2> and counts the names row as data.
type edit
key Return
wait
clip set name,age\nann,31\nbob,42.50\n
menu pasteSpecial
state PasteSpecial
state PasteSpecial/radioComma
state PasteSpecial/m_btnCheckVNames
show PasteSpecial/m_txtPreview
state PasteSpecial/tableView
state PasteSpecial/arrowsButton
grab PasteSpecial paste-special
# With names the preview starts at the second row; a number shows in the
# display format without blanks, and a column that holds text shows its
# numbers as typed.
click PasteSpecial/m_btnCheckVNames
show PasteSpecial/m_txtPreview
state PasteSpecial/tableView
show PasteSpecial/tableView
# The same text cut at tabs is one column.
click PasteSpecial/radioTab
state PasteSpecial/tableView
show PasteSpecial/tableView
click PasteSpecial/radioComma
click PasteSpecial/ok
wait
alerts
state PasteSpecial
show DataEditor/gridView
# Twelve rows of numbers: all of them shown; no names row, so the box is
# disabled and the columns are named by their numbers.
click main/commandView
type drop _all
key Return
wait
menu dataEditorWindowAction
clip set 1,1\n2,4\n3,9\n4,16\n5,25\n6,36\n7,49\n8,64\n9,81\n10,100\n11,121\n12,144\n
menu dataEditorWindowAction
menu pasteSpecial
state PasteSpecial/radioComma
show PasteSpecial/m_txtPreview
state PasteSpecial/m_btnCheckVNames
state PasteSpecial/tableView
click PasteSpecial/cancel
state PasteSpecial
clip set 1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n20\n21\n22\n23\n24\n25\n26\n27\n28\n29\n30\n31\n32\n33\n34\n35\n36\n37\n38\n39\n40\n41\n42\n43\n44\n45\n46\n47\n48\n49\n50\n51\n52\n53\n54\n55\n56\n57\n58\n59\n60\n
menu dataEditorWindowAction
menu pasteSpecial
state PasteSpecial/radioTab
show PasteSpecial/m_txtPreview
state PasteSpecial/tableView
# A character of the user's: empty, no preview and OK refuses; typing two
# characters keeps the first and chooses it.
click PasteSpecial/radioUser
show PasteSpecial/m_txtPreview
state PasteSpecial/tableView
answer 1000
click PasteSpecial/ok
alerts
state PasteSpecial
click PasteSpecial/m_editUser
type ;x
show PasteSpecial/m_editUser
state PasteSpecial/radioUser
show PasteSpecial/m_txtPreview
click PasteSpecial/cancel
# Quotes bind a delimiter inside them and can be removed; runs of
# delimiters count as one when asked.
clip set "x,y",z\n1,,2\n
menu dataEditorWindowAction
menu pasteSpecial
state PasteSpecial/tableView
show PasteSpecial/tableView
click PasteSpecial/m_btnCheckBindQuotes
click PasteSpecial/m_btnCheckStripQuotes
state PasteSpecial/tableView
show PasteSpecial/tableView
click PasteSpecial/m_btnCheckSeqDelimiter
state PasteSpecial/tableView
show PasteSpecial/tableView
click PasteSpecial/cancel
# Blank-separated text opens with the blank; tab or blank cuts at both.
clip set a b\tc\n
menu dataEditorWindowAction
menu pasteSpecial
state PasteSpecial/radioTab
click PasteSpecial/radioBlank
show PasteSpecial/tableView
click PasteSpecial/radioWhitespace
show PasteSpecial/tableView
click PasteSpecial/cancel
clip set a b c\n
menu dataEditorWindowAction
menu pasteSpecial
state PasteSpecial/radioBlank
click PasteSpecial/cancel
# 300 columns: 250 a page.
clip set c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17,c18,c19,c20,c21,c22,c23,c24,c25,c26,c27,c28,c29,c30,c31,c32,c33,c34,c35,c36,c37,c38,c39,c40,c41,c42,c43,c44,c45,c46,c47,c48,c49,c50,c51,c52,c53,c54,c55,c56,c57,c58,c59,c60,c61,c62,c63,c64,c65,c66,c67,c68,c69,c70,c71,c72,c73,c74,c75,c76,c77,c78,c79,c80,c81,c82,c83,c84,c85,c86,c87,c88,c89,c90,c91,c92,c93,c94,c95,c96,c97,c98,c99,c100,c101,c102,c103,c104,c105,c106,c107,c108,c109,c110,c111,c112,c113,c114,c115,c116,c117,c118,c119,c120,c121,c122,c123,c124,c125,c126,c127,c128,c129,c130,c131,c132,c133,c134,c135,c136,c137,c138,c139,c140,c141,c142,c143,c144,c145,c146,c147,c148,c149,c150,c151,c152,c153,c154,c155,c156,c157,c158,c159,c160,c161,c162,c163,c164,c165,c166,c167,c168,c169,c170,c171,c172,c173,c174,c175,c176,c177,c178,c179,c180,c181,c182,c183,c184,c185,c186,c187,c188,c189,c190,c191,c192,c193,c194,c195,c196,c197,c198,c199,c200,c201,c202,c203,c204,c205,c206,c207,c208,c209,c210,c211,c212,c213,c214,c215,c216,c217,c218,c219,c220,c221,c222,c223,c224,c225,c226,c227,c228,c229,c230,c231,c232,c233,c234,c235,c236,c237,c238,c239,c240,c241,c242,c243,c244,c245,c246,c247,c248,c249,c250,c251,c252,c253,c254,c255,c256,c257,c258,c259,c260,c261,c262,c263,c264,c265,c266,c267,c268,c269,c270,c271,c272,c273,c274,c275,c276,c277,c278,c279,c280,c281,c282,c283,c284,c285,c286,c287,c288,c289,c290,c291,c292,c293,c294,c295,c296,c297,c298,c299,c300\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70,71,72,73,74,75,76,77,78,79,80,81,82,83,84,85,86,87,88,89,90,91,92,93,94,95,96,97,98,99,100,101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117,118,119,120,121,122,123,124,125,126,127,128,129,130,131,132,133,134,135,136,137,138,139,140,141,142,143,144,145,146,147,148,149,150,151,152,153,154,155,156,157,158,159,160,161,162,163,164,165,166,167,168,169,170,171,172,173,174,175,176,177,178,179,180,181,182,183,184,185,186,187,188,189,190,191,192,193,194,195,196,197,198,199,200,201,202,203,204,205,206,207,208,209,210,211,212,213,214,215,216,217,218,219,220,221,222,223,224,225,226,227,228,229,230,231,232,233,234,235,236,237,238,239,240,241,242,243,244,245,246,247,248,249,250,251,252,253,254,255,256,257,258,259,260,261,262,263,264,265,266,267,268,269,270,271,272,273,274,275,276,277,278,279,280,281,282,283,284,285,286,287,288,289,290,291,292,293,294,295,296,297,298,299,300\n
menu dataEditorWindowAction
menu pasteSpecial
show PasteSpecial/m_txtRange
state PasteSpecial/previousColumns
state PasteSpecial/nextColumns
click PasteSpecial/nextColumns
show PasteSpecial/m_txtRange
state PasteSpecial/previousColumns
state PasteSpecial/nextColumns
state PasteSpecial/tableView
click PasteSpecial/cancel
# The grid's context menu offers it too.
clip set 1,2\n
menu dataEditorWindowAction
rclick DataEditor/gridView 1 1
menu pasteSpecial
state PasteSpecial
state PasteSpecial/radioComma
click PasteSpecial/cancel
