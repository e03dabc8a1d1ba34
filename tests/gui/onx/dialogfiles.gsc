#! wm
# Written by make-dialogfiles: every menu item, toolbar button and
# chooser entry that opens a dialog file, as `dialogfiles` lists them.
# With its file missing each is off with its reason and a click opens
# nothing; with the file copied onto the ado-path each is on (unless
# off for a reason of its own) and a click opens its dialog. Then the
# chooser's keys and double click.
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
dialogfiles
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 400 260
front DataEditor
dialogfiles
xclick DataEditor/gridView
xkey Ctrl+W
state DataEditor
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 400 260
front Graph
dialogfiles
xclick Graph/view
xkey Ctrl+W
state Graph
xclick main/commandView
xtype run sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 500 300
dialogfiles
xclick SEM/canvas
xkey Ctrl+W
state SEM
xclick main/commandView
xkey Alt+S
xclick "menu/ovStatistics/Power, Precision and Sample Size"
resize Power 600 360
front Power
xrow Power/outlineView "Population parameter"
dialogfiles
xrow Power/outlineView "Analysis type"
dialogfiles
powercalls
xclick Power/outlineView
xkey Escape
state Power
typed
# main, the files missing
xclick main/commandView
xkey Alt+U
state "menu/ovUser/Linear Regression"
xclick "menu/ovUser/Linear Regression"
xkey Escape
alerts
typed
# DataEditor, the files missing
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
# Graph, the files missing
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 400 260
front Graph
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
xkey Ctrl+W
state Graph
typed
# SEM, the files missing
xclick main/commandView
xtype run sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 500 300
xclick SEM/canvas
state "SEM/Adjust Canvas Size"
xclick "SEM/Adjust Canvas Size"
alerts
xclick SEM/canvas
xkey Ctrl+W
state SEM
typed
# Power, the files missing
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
# The files copied where the engine looks for dialog files.
xclick main/commandView
xtype copy dialog/t.dlg decode.dlg
xkey Return
wait
xtype copy dialog/t.dlg destring.dlg
xkey Return
wait
xtype copy dialog/t.dlg encode.dlg
xkey Return
wait
xtype copy dialog/t.dlg generate.dlg
xkey Return
wait
xtype copy dialog/t.dlg gr_ed_rename.dlg
xkey Return
wait
xtype copy dialog/t.dlg insobs.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_cmh.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_cox.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_exponential.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_logrank.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_mcc.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_onecorr.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_onemean.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_oneprop_binom.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_oneprop_score.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_oneprop_wald.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_onevar_sd.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_onevar_var.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_oneway.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_pairedmeans_corr.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_pairedmeans_sddiff.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_pairedprop_discord.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_pairedprop_marginal.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_repeated.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_trend.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_twocorr.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_twomeans.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_twoprop_chi2.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_twoprop_fisher.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_twoprop_lrchi2.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_twovar_sd.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_twovar_var.dlg
xkey Return
wait
xtype copy dialog/t.dlg power_twoway.dlg
xkey Return
wait
xtype copy dialog/t.dlg replace_dta.dlg
xkey Return
wait
xtype copy dialog/t.dlg sg__workspace.dlg
xkey Return
wait
xtype copy dialog/t.dlg sort.dlg
xkey Return
wait
xtype copy dialog/t.dlg t.dlg
xkey Return
wait
xtype copy dialog/t.dlg tostring.dlg
xkey Return
wait
typed
dialogfiles
xclick main/commandView
xtype edit
xkey Return
wait
resize DataEditor 400 260
front DataEditor
dialogfiles
xclick DataEditor/gridView
xkey Ctrl+W
state DataEditor
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 400 260
front Graph
dialogfiles
xclick Graph/view
xkey Ctrl+W
state Graph
xclick main/commandView
xtype run sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 500 300
dialogfiles
xclick SEM/canvas
xkey Ctrl+W
state SEM
xclick main/commandView
xkey Alt+S
xclick "menu/ovStatistics/Power, Precision and Sample Size"
resize Power 600 360
front Power
xrow Power/outlineView "Population parameter"
dialogfiles
xrow Power/outlineView "Analysis type"
dialogfiles
powercalls
xclick Power/outlineView
xkey Escape
state Power
typed
# main, the files there
xclick main/commandView
xkey Alt+U
state "menu/ovUser/Linear Regression"
xclick "menu/ovUser/Linear Regression"
alerts
front
xkey Escape
typed
# DataEditor, the files there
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
# Graph, the files there
xclick main/commandView
xtype gr7 x x
xkey Return
wait
resize Graph 400 260
front Graph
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
xkey Ctrl+W
state Graph
typed
# SEM, the files there
xclick main/commandView
xtype run sem/sg_box_diagram.do d1
xkey Return
wait
resize SEM 500 300
xclick SEM/canvas
state "SEM/Adjust Canvas Size"
xclick "SEM/Adjust Canvas Size"
alerts
front
xkey Escape
xclick SEM/canvas
xkey Ctrl+W
state SEM
typed
# Power, the files there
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
