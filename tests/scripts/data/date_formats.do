* the default format of each kind, at its origin
display %td 0
display %d 0
display %tc 0
display %tC 0
display %tw 0
display %tm 0
display %tq 0
display %th 0
display %ty 1960
display %tg 1234.5
* periods before and after 1960
display %td -1
display %tw -1
display %tm -1
display %tq -1
display %th -1
display %tw 2651
display %tm 602
display %tq 201
display %th 101
* the first and last days of the calendar; beyond them values show as numbers
display %td -679350
display %td 2936549
display %td -679351
display %td 2936550
display %-td 2936550 "|"
display %ty 99
display %tm 1e10
display %tc 1e18
* a leap second shows second 60 under %tC only
display %tC 1230768020000
display %tC 1230768021000
display %tC 1230768022000
display %tCHH:MM:SS.sss 1230768021250
display %tc 1230768021000
* missing values
display %td .
display %td .a
display %-td . "|"
display %tc .
* clock codes
display %tcHH:MM:SS.sss 1000
display %tchh:MM_am 0
display %tcDDmonCCYY_HH:MM:SS.sss 1584281107500
display %tc 1584281107500
display %tcHH_Hh_hH_hh_MM_mm_SS_ss 1584281107500
display %tcSS.s_SS.ss_SS.sss 1584281107500
display %tcam_a.m._AM_A.M. 0
display %tcam_a.m._AM_A.M. 1584281107500
display %tcHh_hh_am 1584273600000
* date codes: 05jan2005 (a Wednesday) and 15mar2010 (a Monday)
display %tdCC_cc_YY_yy 16441
display %tdNN_nn_DD_dd_JJJ_jjj 16441
display %tdWW_ww_h_q 16441
display %tdWW_ww_h_q 18336
display %tdWW_JJJ 18627
display %tdMonth_month_Mon_mon 18336
display %tdDAYNAME_Dayname_dayname_Day_day_Da_da 18336 "|"
display %tdDayname_Month_dd,_CCYY 0 "|"
display %tdDD/NN/CCYY 0
display %tdDD.NN.CCYY 18336
display %tdDD-NN\CCYY 18336
display %tdDD+NN_!h!q_CC'YY 18336
* details that are no new-style codes are read as the older single letters
display %tdD/M/Y 0 "|"
display %tdm_l_L_N_n_d_J_j_W_w_C_c_Y_y_h_q 0
display %tdD.m-Y:C,!x 18336
display %-dD/N/Y 0 "|"
* narrowed formats keep the default codes in a width of 9 to 79
display %td09 0 "|"
display %td05 0 "|"
display %td012 0 "|"
display %td099 0
display %tc019 0 "|"
display %tc012 0 "|"
display %tc09 0 "|"
display %-tc012 0 "|"
* justification
display %-td 0 "|"
display %-td012 0 "|"
display %~td012 0 "|"
display %~td013 0 "|"
display %~tdDayname 18336 "|"
display %-tdDayname 18336 "|"
* invalid formats
display %tgx 5
display %tg09 5
display %tq2 5
display %td0 5
display %tdDDx 5
display %tdD+M 5
display %tdD\M 5
display %tdDD! 5
display %tz 5
display %t 5
* formats of variables
set obs 3
generate x = 18336
replace x = -1 in 2
replace x = . in 3
format x %tdDD/NN/CCYY
format x
list
generate double t = 1584281107500
format x %-td
format t %tc
list
format t %tcHH:MM
list t in 1
format x %tdDDx
format t %tgDD
format x %td
format x t
