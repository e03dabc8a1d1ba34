#! wm
# Written by make-menus: every item of every menu of the window (the
# bar's with it in front, its toolbars' pop-ups, its context menus),
# without data and with, chosen by real clicks through the X server;
# `menus ran` says whether the item ran, `menus close` dismisses what
# it opened by real input and `menus open` names what stayed; then a
# command typed into the Command pane by real keys must run. `menus
# KIND` lists the items (and checks the context menus' copies of other
# actions), `menus left` names each item listed that no row chose.
xclick main/commandView shown
xtype cd project
xkey Return
wait
xclick main/commandView shown
xtype set obs 5
xkey Return
wait
xclick main/commandView shown
xtype generate x = _n
xkey Return
wait
xclick main/commandView shown
xtype generate str3 s = "a"
xkey Return
wait
# SEM (SEM/canvas), with data
xclick main/commandView shown
xtype cd ../sem
xkey Return
wait
xclick main/commandView shown
xtype run sg_model.do
xkey Return
wait
xclick main/commandView shown
xtype run sg_box_diagram.do d1
xkey Return
wait
xclick main/commandView shown
xtype cd ../project
xkey Return
wait
resize SEM 480 340
menus SEM
# menu/fileMenu/newDofile (File > New SEM Diagram)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/newDofile
wait
menus close
menus close
menus ran SEM menu/fileMenu/newDofile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 1"
xkey Return
wait
typed
# menu/fileMenu/openDocument (File > Open...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/openDocument
wait
menus close
menus close
menus ran SEM menu/fileMenu/openDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 2"
xkey Return
wait
typed
# menu/fileMenu/Text Data (Delimited, *.csv, ...) (File > Import > Text Data (Delimited, *.csv, ...))
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick SEM "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
wait
menus close
menus close
menus ran SEM "menu/fileMenu/Text Data (Delimited, *.csv, ...)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 3"
xkey Return
wait
typed
# menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx) (File > Import > Spreadsheet Workbook (*.xls; *.xlsx))
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
xclick menu/ovImport
menus pick SEM "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
wait
menus close
menus close
menus ran SEM "menu/fileMenu/Spreadsheet Workbook (*.xls; *.xlsx)"
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 4"
xkey Return
wait
typed
# menu/fileMenu/saveDocument (File > Save)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/saveDocument
wait
menus close
menus close
menus ran SEM menu/fileMenu/saveDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 5"
xkey Return
wait
typed
# menu/fileMenu/saveDocumentAs (File > Save As...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/saveDocumentAs
wait
menus close
menus close
menus ran SEM menu/fileMenu/saveDocumentAs
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 6"
xkey Return
wait
typed
# menu/fileMenu/doFile (File > Do...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/doFile
wait
menus close
menus close
menus ran SEM menu/fileMenu/doFile
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 7"
xkey Return
wait
typed
# menu/fileMenu/filename (File > Filename...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/filename
wait
menus close
menus close
menus ran SEM menu/fileMenu/filename
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 8"
xkey Return
wait
typed
# menu/fileMenu/changeWorkingDirectory (File > Change Working Directory...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/changeWorkingDirectory
wait
menus close
menus close
menus ran SEM menu/fileMenu/changeWorkingDirectory
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 9"
xkey Return
wait
typed
# menu/fileMenu/newProject (File > New Project...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/newProject
wait
menus close
menus close
menus ran SEM menu/fileMenu/newProject
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 10"
xkey Return
wait
typed
# menu/fileMenu/runPageLayout (File > Page Setup...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/runPageLayout
wait
menus close
menus close
menus ran SEM menu/fileMenu/runPageLayout
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 12"
xkey Return
wait
typed
# menu/fileMenu/printResults (File > Print... > Print Results...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick SEM menu/fileMenu/printResults
wait
menus close
menus close
menus ran SEM menu/fileMenu/printResults
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 13"
xkey Return
wait
typed
# menu/fileMenu/printDocument (File > Print... > Graph — d1)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
xclick menu/printMenu
menus pick SEM menu/fileMenu/printDocument
wait
menus close
menus close
menus ran SEM menu/fileMenu/printDocument
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 14"
xkey Return
wait
typed
# menu/fileMenu/logBegin (File > Log > Begin...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick SEM menu/fileMenu/logBegin
wait
menus close
menus close
menus ran SEM menu/fileMenu/logBegin
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 15"
xkey Return
wait
typed
# menu/fileMenu/logAppend (File > Log > Append...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick SEM menu/fileMenu/logAppend
wait
menus close
menus close
menus ran SEM menu/fileMenu/logAppend
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 16"
xkey Return
wait
typed
# menu/fileMenu/logTranslate (File > Log > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
xclick menu/logMenu
menus pick SEM menu/fileMenu/logTranslate
wait
menus close
menus close
menus ran SEM menu/fileMenu/logTranslate
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 17"
xkey Return
wait
typed
# menu/fileMenu/translateAction (File > Translate...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/translateAction
wait
menus close
menus close
menus ran SEM menu/fileMenu/translateAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 18"
xkey Return
wait
typed
# menu/editMenu/copy (Edit > Copy)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/editMenu
menus pick SEM menu/editMenu/copy
wait
menus close
menus close
menus ran SEM menu/editMenu/copy
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 19"
xkey Return
wait
typed
# menu/viewMenu/zoomIn (View > Zoom In)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
menus pick SEM menu/viewMenu/zoomIn
wait
menus close
menus close
menus ran SEM menu/viewMenu/zoomIn
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 20"
xkey Return
wait
typed
# menu/viewMenu/zoomOut (View > Zoom Out)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
menus pick SEM menu/viewMenu/zoomOut
wait
menus close
menus close
menus ran SEM menu/viewMenu/zoomOut
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 21"
xkey Return
wait
typed
# menu/viewMenu/estimateAction (View > SEM Builder > Estimation > Estimate...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
menus pick SEM menu/viewMenu/estimateAction
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimateAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 22"
xkey Return
wait
typed
# menu/viewMenu/clearEstimatesAction (View > SEM Builder > Estimation > Clear Estimates)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
menus pick SEM menu/viewMenu/clearEstimatesAction
wait
menus close
menus close
menus ran SEM menu/viewMenu/clearEstimatesAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 23"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33269 (View > SEM Builder > Estimation > Testing and CIs > Modification Indices...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_TESTCIS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33269
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33269
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 24"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33316 (View > SEM Builder > Estimation > Testing and CIs > Score Tests of Linear Constraints...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_TESTCIS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33316
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33316
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 25"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33317 (View > SEM Builder > Estimation > Testing and CIs > Equation-Level Wald Tests...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_TESTCIS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33317
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33317
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 26"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33318 (View > SEM Builder > Estimation > Testing and CIs > Direct and Indirect Effects...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_TESTCIS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33318
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33318
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 27"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33319 (View > SEM Builder > Estimation > Testing and CIs > Tests of Standardised Parameters...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_TESTCIS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33319
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33319
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 28"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33320 (View > SEM Builder > Estimation > Testing and CIs > Likelihood-Ratio Test...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_TESTCIS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33320
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33320
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 29"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33321 (View > SEM Builder > Estimation > Testing and CIs > Wald Tests of Linear Hypotheses...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_TESTCIS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33321
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33321
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 30"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33322 (View > SEM Builder > Estimation > Testing and CIs > Linear Combinations of Parameters...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_TESTCIS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33322
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33322
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 31"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33323 (View > SEM Builder > Estimation > Testing and CIs > Wald Tests of Nonlinear Hypotheses...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_TESTCIS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33323
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33323
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 32"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33324 (View > SEM Builder > Estimation > Testing and CIs > Nonlinear Combinations of Parameters...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_TESTCIS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33324
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33324
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 33"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33326 (View > SEM Builder > Estimation > Goodness of Fit > Overall Goodness of Fit...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_GOODNESSFIT_M
menus pick SEM menu/viewMenu/estimationMenuAction:33326
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33326
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 34"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33327 (View > SEM Builder > Estimation > Goodness of Fit > Equation-Level Goodness of Fit...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_GOODNESSFIT_M
menus pick SEM menu/viewMenu/estimationMenuAction:33327
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33327
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 35"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33328 (View > SEM Builder > Estimation > Goodness of Fit > Matrices of Residuals...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_GOODNESSFIT_M
menus pick SEM menu/viewMenu/estimationMenuAction:33328
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33328
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 36"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33329 (View > SEM Builder > Estimation > Goodness of Fit > Information Criteria...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_GOODNESSFIT_M
menus pick SEM menu/viewMenu/estimationMenuAction:33329
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33329
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 37"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33330 (View > SEM Builder > Estimation > Group Statistics > Group-Level Goodness of Fit...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_GROUPSTATISTICS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33330
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33330
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 38"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33331 (View > SEM Builder > Estimation > Group Statistics > Test Invariance of Parameters across Groups...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_GROUPSTATISTICS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33331
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33331
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 39"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33332 (View > SEM Builder > Estimation > Predictions > Observed Endogenous Variables...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_PRDICTIONS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33332
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33332
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 40"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33333 (View > SEM Builder > Estimation > Predictions > Latent Endogenous Variables...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_PRDICTIONS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33333
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33333
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 41"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33334 (View > SEM Builder > Estimation > Predictions > Factor Scores...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_PRDICTIONS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33334
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33334
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 42"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33335 (View > SEM Builder > Estimation > Predictions > Equation Predictions...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_PRDICTIONS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33335
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33335
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 43"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33402 (View > SEM Builder > Estimation > Predictions > Empirical Bayes Predictions...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_PRDICTIONS_M
menus pick SEM menu/viewMenu/estimationMenuAction:33402
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33402
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 44"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33336 (View > SEM Builder > Estimation > Other > Report the Model Framework...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_OTHER_M
menus pick SEM menu/viewMenu/estimationMenuAction:33336
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33336
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 45"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33337 (View > SEM Builder > Estimation > Other > Stability of Nonrecursive Systems...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_OTHER_M
menus pick SEM menu/viewMenu/estimationMenuAction:33337
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33337
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 46"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33338 (View > SEM Builder > Estimation > Other > Estimation Summary...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_OTHER_M
menus pick SEM menu/viewMenu/estimationMenuAction:33338
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33338
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 47"
xkey Return
wait
typed
# menu/viewMenu/estimationMenuAction:33339 (View > SEM Builder > Estimation > Other > Variance-Covariance Matrix of Estimators...)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/viewMenu
xclick menu/SEMMenu
xclick menu/SEMEstimationMenu
xclick menu/SEMBUILDER_ESTIMATION_OTHER_M
menus pick SEM menu/viewMenu/estimationMenuAction:33339
wait
menus close
menus close
menus ran SEM menu/viewMenu/estimationMenuAction:33339
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 48"
xkey Return
wait
typed
# menu/windowMenu/selectTopGraphAction (Window > Graph)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/windowMenu
menus pick SEM menu/windowMenu/selectTopGraphAction
wait
menus close
menus close
menus ran SEM menu/windowMenu/selectTopGraphAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 49"
xkey Return
wait
typed
# menu/windowMenu/tabbedWindowAction:1000 (Window > d1)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/windowMenu
menus pick SEM menu/windowMenu/tabbedWindowAction:1000
wait
menus close
menus close
menus ran SEM menu/windowMenu/tabbedWindowAction:1000
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data 51"
xkey Return
wait
typed
# menu/fileMenu/performClose (File > Close)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/fileMenu
menus pick SEM menu/fileMenu/performClose
wait
menus close
menus close
menus ran SEM menu/fileMenu/performClose
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data performClose"
xkey Return
wait
typed
state SEM
xclick main/commandView shown
xtype cd ../sem
xkey Return
wait
xclick main/commandView shown
xtype run sg_model.do
xkey Return
wait
xclick main/commandView shown
xtype run sg_box_diagram.do d1
xkey Return
wait
xclick main/commandView shown
xtype cd ../project
xkey Return
wait
resize SEM 480 340
# menu/windowMenu/closeAllGraphsAction (Window > Close All Graphs)
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
menus arm
xclick menu/windowMenu
menus pick SEM menu/windowMenu/closeAllGraphsAction
wait
menus close
menus close
menus ran SEM menu/windowMenu/closeAllGraphsAction
menus open
alerts
xclick main/commandView shown
xkey Ctrl+A BackSpace
xtype display "SEM data closeAllGraphsAction"
xkey Return
wait
typed
xclick main/commandView shown
xtype cd ../sem
xkey Return
wait
xclick main/commandView shown
xtype run sg_model.do
xkey Return
wait
xclick main/commandView shown
xtype run sg_box_diagram.do d1
xkey Return
wait
xclick main/commandView shown
xtype cd ../project
xkey Return
wait
resize SEM 480 340
xclick menu/windowMenu
xclick menu/windowMenu/tabbedWindowAction:1000
xclick SEM/canvas shown
front SEM
xkey Ctrl+W
wait
state SEM
menus left except menu/orvelMenu/ menu/editMenu/ menu/ovData/ menu/ovStatistics/ menu/ovUser/ menu/viewMenu/ menu/windowMenu/ menu/helpMenu/
