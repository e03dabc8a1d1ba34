#! wm
# Written by make-needs: every control that is off by a rule while
# something it needs is missing, as `needs` lists them. With its need
# missing each is off with its reason and a click does nothing; with
# the need met (dialog files copied onto the ado-path, the SEM model
# loaded, a live graph) each is on (unless off for a reason of its
# own) and a click does what it shows. Then the chooser's keys and
# double click.
xclick main/commandView
xtype set obs 5
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
wait
xclick main/commandView
xtype window menu append item "ovUser" "Linear Regression" "DB t"
xkey Return
wait
typed
needs
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 400 260
front DataEditor
needs
xclick DataEditor/gridView
xkey Ctrl+W
state DataEditor
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 400 260
xclick Graph/view
front Graph
needs
xclick Graph/view
xkey Ctrl+W
state Graph
xclick main/commandView
xtype log using semlines.txt, text replace
xkey Return
wait
xclick main/commandView
xtype run sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 500 300
xclick SEM/tabBar
front SEM
needs
xclick SEM/tabBar
xkey Ctrl+W
state SEM
xclick main/commandView
xtype log close
xkey Return
wait
xclick main/commandView
xkey Alt+S
xclick "menu/ovStatistics/Power, Precision and Sample Size"
resize Power 600 360
front Power
xrow Power/outlineView "Population parameter"
needs
xrow Power/outlineView "Analysis type"
needs
powercalls
xclick Power/outlineView
xkey Escape
state Power
typed
# main, the needs missing
xclick main/commandView
xkey Alt+U
state "menu/ovUser/Linear Regression"
xclick "menu/ovUser/Linear Regression"
xkey Escape
alerts
typed
# DataEditor, the needs missing
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 400 260
front DataEditor
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/addNewObs"
xclick "menu/ovData/addNewObs"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/addNewVariable"
xclick "menu/ovData/addNewVariable"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/decodeAction"
xclick "menu/ovData/decodeAction"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/destringAction"
xclick "menu/ovData/destringAction"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/encodeAction"
xclick "menu/ovData/encodeAction"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/insNewObs"
xclick "menu/ovData/insNewObs"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/insNewVariable"
xclick "menu/ovData/insNewVariable"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/replaceContentsOfVariable"
xclick "menu/ovData/replaceContentsOfVariable"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/sortVariables"
xclick "menu/ovData/sortVariables"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/tostringAction"
xclick "menu/ovData/tostringAction"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Ctrl+W
state DataEditor
typed
# Graph, the needs missing
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 400 260
xclick Graph/view
front Graph
xclick Graph/view
state "Graph/Graph Editor"
xclick "Graph/Graph Editor"
alerts
xclick Graph/view
state "Graph/Rename Graph"
xclick "Graph/Rename Graph"
alerts
xclick Graph/view
xkey Alt+G
state "menu/Graph/renameGraphAction"
xclick "menu/Graph/renameGraphAction"
xkey Escape
alerts
xclick Graph/view
xkey Alt+G
state "menu/Graph/toggleGraphEditor"
xclick "menu/Graph/toggleGraphEditor"
xkey Escape
alerts
xclick Graph/view
xkey Alt+V
xclick menu/graphEditorMenu
state "menu/graphEditorMenu/addLineTool"
xclick "menu/graphEditorMenu/addLineTool"
xkey Escape
xkey Escape
alerts
xclick Graph/view
xkey Alt+V
xclick menu/graphEditorMenu
state "menu/graphEditorMenu/addMarkerTool"
xclick "menu/graphEditorMenu/addMarkerTool"
xkey Escape
xkey Escape
alerts
xclick Graph/view
xkey Alt+V
xclick menu/graphEditorMenu
state "menu/graphEditorMenu/addTextTool"
xclick "menu/graphEditorMenu/addTextTool"
xkey Escape
xkey Escape
alerts
xclick Graph/view
xkey Alt+V
xclick menu/graphEditorMenu
state "menu/graphEditorMenu/gridEditTool"
xclick "menu/graphEditorMenu/gridEditTool"
xkey Escape
xkey Escape
alerts
xclick Graph/view
xkey Alt+V
xclick menu/graphEditorMenu
state "menu/graphEditorMenu/selectTool"
xclick "menu/graphEditorMenu/selectTool"
xkey Escape
xkey Escape
alerts
xclick Graph/view
xkey Ctrl+W
state Graph
typed
# SEM, the needs missing
xclick main/commandView
xtype log using semlines.txt, text replace
xkey Return
wait
xclick main/commandView
xtype run sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 500 300
xclick SEM/tabBar
front SEM
xclick SEM/tabBar
state "SEM/Adjust Canvas Size"
xclick "SEM/Adjust Canvas Size"
alerts
xclick SEM/tabBar
state "SEM/Clone"
xclick "SEM/Clone"
alerts
xclick SEM/tabBar
state "SEM/Deselect Object"
xclick "SEM/Deselect Object"
alerts
xclick SEM/tabBar
state "SEM/Estimate"
xclick "SEM/Estimate"
alerts
xclick SEM/tabBar
state "SEM/Redo"
xclick "SEM/Redo"
alerts
xclick SEM/tabBar
state "SEM/Save"
xclick "SEM/Save"
alerts
xclick SEM/tabBar
state "SEM/Undo"
xclick "SEM/Undo"
alerts
xclick SEM/tabBar
state "SEM/canvas"
xclick "SEM/canvas"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/100"
xclick "SEM/modeToolbar/100"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/103"
xclick "SEM/modeToolbar/103"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/104"
xclick "SEM/modeToolbar/104"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/105"
xclick "SEM/modeToolbar/105"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/106"
xclick "SEM/modeToolbar/106"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/107"
xclick "SEM/modeToolbar/107"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/108"
xclick "SEM/modeToolbar/108"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/109"
xclick "SEM/modeToolbar/109"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/110"
xclick "SEM/modeToolbar/110"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/111"
xclick "SEM/modeToolbar/111"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/112"
xclick "SEM/modeToolbar/112"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/115"
xclick "SEM/modeToolbar/115"
alerts
xclick SEM/tabBar
state "SEM/modeToolbar/116"
xclick "SEM/modeToolbar/116"
alerts
xclick SEM/tabBar
xkey Alt+E
state "menu/editMenu/renameMenuItem"
xclick "menu/editMenu/renameMenuItem"
xkey Escape
alerts
xclick SEM/tabBar
xkey Alt+F
state "menu/fileMenu/newDofile"
xclick "menu/fileMenu/newDofile"
xkey Escape
alerts
xclick SEM/tabBar
xkey Alt+F
state "menu/fileMenu/saveDocument"
xclick "menu/fileMenu/saveDocument"
xkey Escape
alerts
xclick SEM/tabBar
xkey Alt+F
state "menu/fileMenu/saveDocumentAs"
xclick "menu/fileMenu/saveDocumentAs"
xkey Escape
alerts
xclick SEM/tabBar
xkey Ctrl+W
state SEM
xclick main/commandView
xtype log close
xkey Return
wait
xclick main/commandView
xtype shell grep "model:" semlines.txt > semmodel.txt
xkey Return
wait
head semmodel.txt 4000
typed
# Power, the needs missing
xclick main/commandView
xkey Alt+S
xclick "menu/ovStatistics/Power, Precision and Sample Size"
resize Power 600 360
front Power
xrow Power/outlineView "Population parameter"
xrow Power/collectionView "Cochran-Armitage trend test"
alerts
xrow Power/collectionView "Cochran-Mantel-Haenszel test"
alerts
xrow Power/collectionView "Cox proportional hazards model"
alerts
xrow Power/collectionView "Log-rank test"
alerts
xrow Power/collectionView "Matched case-control studies"
alerts
xrow Power/collectionView "One correlation"
alerts
xrow Power/collectionView "One mean"
alerts
xrow Power/collectionView "One proportion, Wald test"
alerts
xrow Power/collectionView "One proportion, binomial test"
alerts
xrow Power/collectionView "One proportion, score test"
alerts
xrow Power/collectionView "One standard deviation"
alerts
xrow Power/collectionView "One variance"
alerts
xrow Power/collectionView "One-way ANOVA"
alerts
xrow Power/collectionView "Repeated-measures ANOVA"
alerts
xrow Power/collectionView "Two exponential survivor functions"
alerts
xrow Power/collectionView "Two independent correlations"
alerts
xrow Power/collectionView "Two independent means"
alerts
xrow Power/collectionView "Two independent proportions, Fisher's exact test"
alerts
xrow Power/collectionView "Two independent proportions, Pearson's chi-squared test"
alerts
xrow Power/collectionView "Two independent proportions, likelihood-ratio test"
alerts
xrow Power/collectionView "Two independent standard deviations"
alerts
xrow Power/collectionView "Two independent variances"
alerts
xrow Power/collectionView "Two paired means, SD of the differences given"
alerts
xrow Power/collectionView "Two paired means, correlation given"
alerts
xrow Power/collectionView "Two paired proportions, discordant proportions given"
alerts
xrow Power/collectionView "Two paired proportions, marginal proportions given"
alerts
xrow Power/collectionView "Two-way ANOVA"
alerts
xrow Power/outlineView "Analysis type"
xrow Power/collectionView "One mean, t test"
alerts
xrow Power/collectionView "One mean, z test"
alerts
xrow Power/collectionView "Two independent means, t test"
alerts
xrow Power/collectionView "Two independent means, z test"
alerts
xrow Power/collectionView "Two paired means, t test, SD of the differences given"
alerts
xrow Power/collectionView "Two paired means, t test, correlation given"
alerts
xrow Power/collectionView "Two paired means, z test, SD of the differences given"
alerts
xrow Power/collectionView "Two paired means, z test, correlation given"
alerts
powercalls
xclick Power/outlineView
xkey Escape
state Power
typed
# The needs met.
xclick main/commandView
xtype copy dialog/t.dlg decode.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg destring.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg encode.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg generate.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg gr_ed_rename.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg insobs.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_cmh.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_cox.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_exponential.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_logrank.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_mcc.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_onecorr.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_onemean.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_oneprop_binom.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_oneprop_score.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_oneprop_wald.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_onevar_sd.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_onevar_var.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_oneway.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_pairedmeans_corr.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_pairedmeans_sddiff.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_pairedprop_discord.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_pairedprop_marginal.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_repeated.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_trend.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_twocorr.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_twomeans.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_twoprop_chi2.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_twoprop_fisher.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_twoprop_lrchi2.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_twovar_sd.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_twovar_var.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg power_twoway.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg replace_dta.dlg
xkey Return
wait
xclick main/commandView
xtype run sem/sg_model.do
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg sg__rename.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg sg__workspace.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg sort.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg t.dlg
xkey Return
wait
xclick main/commandView
xtype copy dialog/t.dlg tostring.dlg
xkey Return
wait
typed
needs
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 400 260
front DataEditor
needs
xclick DataEditor/gridView
xkey Ctrl+W
state DataEditor
xclick main/commandView
xtype global S_ADO "BASE;SITE;.;PERSONAL;PLUS;OLDPLACE;grapheditor"
xkey Return
wait
xclick main/commandView
xtype ._Gr_Global = .grglobal.new
xkey Return
wait
xclick main/commandView
xtype .g1 = .edgraph.new
xkey Return
wait
xclick main/commandView
xtype ._Gr_Global.current_graph = "g1"
xkey Return
wait
xclick main/commandView
xtype gdi init 6 4 255 255 255, live
xkey Return
wait
xclick main/commandView
xtype gdi end
xkey Return
wait
resize Graph 400 260
xclick Graph/view
front Graph
needs
xclick Graph/view
xkey Ctrl+W
state Graph
xclick main/commandView
xtype log using semlines.txt, text replace
xkey Return
wait
xclick main/commandView
xtype run sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 500 300
xclick SEM/tabBar
front SEM
needs
xclick SEM/tabBar
xkey Ctrl+W
state SEM
xclick main/commandView
xtype log close
xkey Return
wait
xclick main/commandView
xkey Alt+S
xclick "menu/ovStatistics/Power, Precision and Sample Size"
resize Power 600 360
front Power
xrow Power/outlineView "Population parameter"
needs
xrow Power/outlineView "Analysis type"
needs
powercalls
xclick Power/outlineView
xkey Escape
state Power
typed
# main, the needs met
xclick main/commandView
xkey Alt+U
state "menu/ovUser/Linear Regression"
xclick "menu/ovUser/Linear Regression"
alerts
front
xkey Escape
typed
# DataEditor, the needs met
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 400 260
front DataEditor
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/addNewObs"
xclick "menu/ovData/addNewObs"
alerts
front
xkey Escape
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/addNewVariable"
xclick "menu/ovData/addNewVariable"
alerts
front
xkey Escape
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/decodeAction"
xclick "menu/ovData/decodeAction"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/destringAction"
xclick "menu/ovData/destringAction"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/encodeAction"
xclick "menu/ovData/encodeAction"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/insNewObs"
xclick "menu/ovData/insNewObs"
alerts
front
xkey Escape
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/insNewVariable"
xclick "menu/ovData/insNewVariable"
alerts
front
xkey Escape
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/replaceContentsOfVariable"
xclick "menu/ovData/replaceContentsOfVariable"
alerts
front
xkey Escape
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/sortVariables"
xclick "menu/ovData/sortVariables"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Alt+D
state "menu/ovData/tostringAction"
xclick "menu/ovData/tostringAction"
xkey Escape
alerts
xclick DataEditor/gridView
xkey Ctrl+W
state DataEditor
typed
# Graph, the needs met
xclick main/commandView
xtype global S_ADO "BASE;SITE;.;PERSONAL;PLUS;OLDPLACE;grapheditor"
xkey Return
wait
xclick main/commandView
xtype ._Gr_Global = .grglobal.new
xkey Return
wait
xclick main/commandView
xtype .g1 = .edgraph.new
xkey Return
wait
xclick main/commandView
xtype ._Gr_Global.current_graph = "g1"
xkey Return
wait
xclick main/commandView
xtype gdi init 6 4 255 255 255, live
xkey Return
wait
xclick main/commandView
xtype gdi end
xkey Return
wait
resize Graph 400 260
xclick Graph/view
front Graph
xclick Graph/view
state "Graph/Graph Editor"
xclick "Graph/Graph Editor"
alerts
wait
show Graph
state "Graph/Graph Editor"
xclick "Graph/Graph Editor"
wait
show Graph
alerts
xclick Graph/view
state "Graph/Rename Graph"
xclick "Graph/Rename Graph"
alerts
front
xkey Escape
xclick Graph/view
xkey Alt+G
state "menu/Graph/renameGraphAction"
xclick "menu/Graph/renameGraphAction"
alerts
front
xkey Escape
xclick Graph/view
xkey Alt+G
state "menu/Graph/toggleGraphEditor"
xclick "menu/Graph/toggleGraphEditor"
alerts
wait
show Graph
xkey Alt+G
state "menu/Graph/toggleGraphEditor"
xclick "menu/Graph/toggleGraphEditor"
wait
show Graph
alerts
xclick Graph/view
xkey Alt+V
xclick menu/graphEditorMenu
state "menu/graphEditorMenu/addLineTool"
xclick "menu/graphEditorMenu/addLineTool"
xkey Escape
xkey Escape
alerts
xclick Graph/view
xkey Alt+V
xclick menu/graphEditorMenu
state "menu/graphEditorMenu/addMarkerTool"
xclick "menu/graphEditorMenu/addMarkerTool"
xkey Escape
xkey Escape
alerts
xclick Graph/view
xkey Alt+V
xclick menu/graphEditorMenu
state "menu/graphEditorMenu/addTextTool"
xclick "menu/graphEditorMenu/addTextTool"
xkey Escape
xkey Escape
alerts
xclick Graph/view
xkey Alt+V
xclick menu/graphEditorMenu
state "menu/graphEditorMenu/gridEditTool"
xclick "menu/graphEditorMenu/gridEditTool"
xkey Escape
xkey Escape
alerts
xclick Graph/view
xkey Alt+V
xclick menu/graphEditorMenu
state "menu/graphEditorMenu/selectTool"
xclick "menu/graphEditorMenu/selectTool"
xkey Escape
xkey Escape
alerts
xclick Graph/view
xkey Ctrl+W
state Graph
typed
# SEM, the needs met
xclick main/commandView
xtype log using semlines.txt, text replace
xkey Return
wait
xclick main/commandView
xtype run sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 500 300
xclick SEM/tabBar
front SEM
xclick SEM/tabBar
state "SEM/Adjust Canvas Size"
xclick "SEM/Adjust Canvas Size"
alerts
front
xkey Escape
xclick SEM/tabBar
state "SEM/Clone"
xclick "SEM/Clone"
alerts
wait
xclick SEM/tabBar
state "SEM/Deselect Object"
xclick "SEM/Deselect Object"
alerts
xclick SEM/tabBar
state "SEM/Estimate"
xclick "SEM/Estimate"
alerts
wait
xclick SEM/tabBar
state "SEM/Redo"
xclick "SEM/Redo"
alerts
xclick SEM/tabBar
state "SEM/Save"
xclick "SEM/Save"
alerts
xclick SEM/tabBar
state "SEM/Undo"
xclick "SEM/Undo"
alerts
xclick SEM/tabBar
state "SEM/canvas"
xclick "SEM/canvas"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/100"
xclick "SEM/modeToolbar/100"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/103"
xclick "SEM/modeToolbar/103"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/104"
xclick "SEM/modeToolbar/104"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/105"
xclick "SEM/modeToolbar/105"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/106"
xclick "SEM/modeToolbar/106"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/107"
xclick "SEM/modeToolbar/107"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/108"
xclick "SEM/modeToolbar/108"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/109"
xclick "SEM/modeToolbar/109"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/110"
xclick "SEM/modeToolbar/110"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/111"
xclick "SEM/modeToolbar/111"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/112"
xclick "SEM/modeToolbar/112"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/115"
xclick "SEM/modeToolbar/115"
alerts
wait
xclick SEM/tabBar
state "SEM/modeToolbar/116"
xclick "SEM/modeToolbar/116"
alerts
wait
xclick SEM/tabBar
xkey Alt+E
state "menu/editMenu/renameMenuItem"
xclick "menu/editMenu/renameMenuItem"
alerts
front
xkey Escape
xclick SEM/tabBar
xkey Alt+F
state "menu/fileMenu/newDofile"
xclick "menu/fileMenu/newDofile"
alerts
wait
xclick SEM/tabBar
xkey Alt+F
state "menu/fileMenu/saveDocument"
xclick "menu/fileMenu/saveDocument"
alerts
show filePanel
panel cancel
xclick SEM/tabBar
xkey Alt+F
state "menu/fileMenu/saveDocumentAs"
xclick "menu/fileMenu/saveDocumentAs"
alerts
show filePanel
panel cancel
xclick SEM/tabBar
xkey Ctrl+W
state SEM
xclick main/commandView
xtype log close
xkey Return
wait
xclick main/commandView
xtype shell grep "model:" semlines.txt > semmodel.txt
xkey Return
wait
head semmodel.txt 4000
typed
# Power, the needs met
xclick main/commandView
xkey Alt+S
xclick "menu/ovStatistics/Power, Precision and Sample Size"
resize Power 600 360
front Power
xrow Power/outlineView "Population parameter"
xrow Power/collectionView "Cochran-Armitage trend test"
alerts
front
xkey Escape
xrow Power/collectionView "Cochran-Mantel-Haenszel test"
alerts
front
xkey Escape
xrow Power/collectionView "Cox proportional hazards model"
alerts
front
xkey Escape
xrow Power/collectionView "Log-rank test"
alerts
front
xkey Escape
xrow Power/collectionView "Matched case-control studies"
alerts
front
xkey Escape
xrow Power/collectionView "One correlation"
alerts
front
xkey Escape
xrow Power/collectionView "One mean"
alerts
front
xkey Escape
xrow Power/collectionView "One proportion, Wald test"
alerts
front
xkey Escape
xrow Power/collectionView "One proportion, binomial test"
alerts
front
xkey Escape
xrow Power/collectionView "One proportion, score test"
alerts
front
xkey Escape
xrow Power/collectionView "One standard deviation"
alerts
front
xkey Escape
xrow Power/collectionView "One variance"
alerts
front
xkey Escape
xrow Power/collectionView "One-way ANOVA"
alerts
front
xkey Escape
xrow Power/collectionView "Repeated-measures ANOVA"
alerts
front
xkey Escape
xrow Power/collectionView "Two exponential survivor functions"
alerts
front
xkey Escape
xrow Power/collectionView "Two independent correlations"
alerts
front
xkey Escape
xrow Power/collectionView "Two independent means"
alerts
front
xkey Escape
xrow Power/collectionView "Two independent proportions, Fisher's exact test"
alerts
front
xkey Escape
xrow Power/collectionView "Two independent proportions, Pearson's chi-squared test"
alerts
front
xkey Escape
xrow Power/collectionView "Two independent proportions, likelihood-ratio test"
alerts
front
xkey Escape
xrow Power/collectionView "Two independent standard deviations"
alerts
front
xkey Escape
xrow Power/collectionView "Two independent variances"
alerts
front
xkey Escape
xrow Power/collectionView "Two paired means, SD of the differences given"
alerts
front
xkey Escape
xrow Power/collectionView "Two paired means, correlation given"
alerts
front
xkey Escape
xrow Power/collectionView "Two paired proportions, discordant proportions given"
alerts
front
xkey Escape
xrow Power/collectionView "Two paired proportions, marginal proportions given"
alerts
front
xkey Escape
xrow Power/collectionView "Two-way ANOVA"
alerts
front
xkey Escape
xrow Power/outlineView "Analysis type"
xrow Power/collectionView "One mean, t test"
alerts
front
xkey Escape
xrow Power/collectionView "One mean, z test"
alerts
front
xkey Escape
xrow Power/collectionView "Two independent means, t test"
alerts
front
xkey Escape
xrow Power/collectionView "Two independent means, z test"
alerts
front
xkey Escape
xrow Power/collectionView "Two paired means, t test, SD of the differences given"
alerts
front
xkey Escape
xrow Power/collectionView "Two paired means, t test, correlation given"
alerts
front
xkey Escape
xrow Power/collectionView "Two paired means, z test, SD of the differences given"
alerts
front
xkey Escape
xrow Power/collectionView "Two paired means, z test, correlation given"
alerts
front
xkey Escape
powercalls
xclick Power/outlineView
xkey Escape
state Power
typed
# The chooser closed by Escape, Ctrl+W and the window manager's close.
xclick main/commandView
xkey Alt+S
xclick "menu/ovStatistics/Power, Precision and Sample Size"
resize Power 600 360
front Power
xrow Power/outlineView "Population parameter"
xkey Escape
state Power
xclick main/commandView
xtype display "Escape"
xkey Return
wait
typed
xclick main/commandView
xkey Alt+S
xclick "menu/ovStatistics/Power, Precision and Sample Size"
resize Power 600 360
front Power
xrow Power/outlineView "Population parameter"
xkey Ctrl+W
state Power
xclick main/commandView
xtype display "Ctrl+W"
xkey Return
wait
typed
xclick main/commandView
xkey Alt+S
xclick "menu/ovStatistics/Power, Precision and Sample Size"
resize Power 600 360
front Power
xrow Power/outlineView "Population parameter"
xclose Power
state Power
xclick main/commandView
xtype display "manager"
xkey Return
wait
typed
# A double click on a method presses it once, and the method's row
# still shows its title once its dialog is closed.
xclick main/commandView
xkey Alt+S
xclick "menu/ovStatistics/Power, Precision and Sample Size"
resize Power 600 360
front Power
xrow Power/outlineView "Population parameter"
powercalls
rowpaint Power/collectionView "One mean"
xdrow Power/collectionView "One mean"
front
xkey Escape
rowpaint Power/collectionView "One mean"
powercalls
