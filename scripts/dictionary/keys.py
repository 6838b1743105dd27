"""Texts of the section "keys": messages, function names and other user-interface texts.
Each entry: key, (English, German)."""

# The function blocks of the device: number, kind, and the kind's name in English and German.
FUNCTION_BLOCKS = ((1, "AI", "AI", "AI"), (2, "AI", "AI", "AI"), (3, "AI", "AI", "AI"),
                   (4, "TOT", "Totalizer", "Summenzähler"), (5, "AI", "AI", "AI"),
                   (6, "AI", "AI", "AI"), (7, "AI", "AI", "AI"), (8, "TOT", "Totalizer", "Summenzähler"))

KEYS = [
    # Page framework: parameter fields, commands and the help button.
    ('help_button_text', ('Help', 'Hilfe')),
    ('paramhelp_menuitem', ('Parameter help', 'Parameterhilfe')),
    ('paramhelp_shortcut', ('Shift+F1', 'Umschalt+F1')),
    ('paramicon_CommErr', ('Communication error', 'Kommunikationsfehler')),
    ('paramicon_AnyErr', ('Device error', 'Gerätefehler')),
    ('paramicon_RangeErr', ('Value out of range', 'Wert außerhalb des Bereichs')),
    ('paramicon_InputErr', ('Invalid input', 'Ungültige Eingabe')),
    ('paramicon_Needed', ('Value needed', 'Wert erforderlich')),
    ('paramicon_Changed', ('Value changed', 'Wert geändert')),
    ('paramicon_Dynamic', ('Value is read cyclically', 'Wert wird zyklisch gelesen')),
    ('paramicon_Optional', ('Optional parameter', 'Optionaler Parameter')),
    ('paramicon_Locked', ('Locked for your user level', 'Für Ihre Benutzerebene gesperrt')),
    ('paramicon_Saved', ('Saved value', 'Gespeicherter Wert')),
    ('paramicon_OnlineValue', ('Value read from the device', 'Aus dem Gerät gelesener Wert')),
    ('paramicon_Initial', ('Initial value', 'Anfangswert')),
    ('exec_this_cmd_now', ("Execute the command '%1' now?", "Den Befehl '%1' jetzt ausführen?")),
    ('command_already_active', ('This command is already running.', 'Dieser Befehl läuft bereits.')),
    ('cmderr_not_connected', ('The command cannot be sent: there is no connection to the device.', 'Der Befehl kann nicht gesendet werden: keine Verbindung zum Gerät.')),
    ('txt_warning_max_two_controls', ('On this operating system only one page of the device can be open at a time. Close the open page first.', 'Auf diesem Betriebssystem kann nur eine Seite des Geräts geöffnet sein. Schließen Sie zuerst die geöffnete Seite.')),
    ("devtype_not_supported",
     ("This DTM does not support the device type (manufacturer id %1, device type id %2, sub type %3).",
      "Dieser DTM unterstützt den Gerätetyp nicht (Herstellerkennung %1, Gerätetypkennung %2, Untertyp %3).")),
    # The two device-check texts are shown one after the other; Yes ends the connection.
    ("devicetype_not_supported",
     ("The connected device (manufacturer id %1, device type %2) is not supported by this DTM. ",
      "Das verbundene Gerät (Herstellerkennung %1, Gerätetyp %2) wird von diesem DTM nicht unterstützt. ")),
    ("devicetype_expected",
     ("Expected is manufacturer id %1 with the device type %2. Cancel the connection?",
      "Erwartet wird Herstellerkennung %1 mit dem Gerätetyp %2. Verbindung abbrechen?")),
    ("error_help_file_not_found",
     ("The help file was not found.", "Die Hilfedatei wurde nicht gefunden.")),
    ("acknowledge_reset",
     ("Send \u201c%1\u201d to the device now? The device may restart and interrupt the measurement.",
      "\u201e%1\u201c jetzt an das Gerät senden? Das Gerät kann neu starten und die Messung unterbrechen.")),
    ("error_at_write_status",
     ("Writing to the device failed.", "Das Schreiben in das Gerät ist fehlgeschlagen.")),
    # A write whose answer could not be read: the device may have carried it out.
    ("write_answer_unread",
     ("The device's answer could not be read: the write may have been carried out.",
      "Die Antwort des Geräts konnte nicht gelesen werden: Der Schreibvorgang wurde möglicherweise ausgeführt.")),
    ("input_not_taken",
     ("%1: the value typed was not taken; nothing was sent.",
      "%1: Der eingegebene Wert wurde nicht übernommen; es wurde nichts gesendet.")),
    ("error_at_read_status",
     ("Reading from the device failed; cyclic reading has stopped.",
      "Das Lesen aus dem Gerät ist fehlgeschlagen; das zyklische Lesen wurde beendet.")),
    ("error_at_connect",
     ("No connection to the device could be established.", "Es konnte keine Verbindung zum Gerät aufgebaut werden.")),
    # Caption of the cycle box on the status bar.
    ("ctlCycle_chkCycle", ("Cyclic reading", "Zyklisch lesen")),
    # Offline parameter pages: frames and design-time tabs.
    ("ctlOffline_TabStrip.1", ("Identification", "Identifikation")),
    ("ctlOffline_TabStrip.2", ("Input", "Eingang")),
    ("ctlOffline_TabStrip.3", ("Function blocks", "Funktionsblöcke")),
    ("ctlIdent_frmOperUnit", ("Operating unit", "Bedieneinheit")),
    ("ctlIdent_frmDevice", ("Device identification", "Geräteidentifikation")),
    ("ctlIdent_frmSigConv", ("Signal converter", "Messumformer")),
    ("ctlInput_TabStrip.1", ("Control parameters", "Steuerparameter")),
    ("ctlInput_TabStrip.2", ("Measuring limits", "Messgrenzen")),
    ("ctlInput_TabStrip.3", ("Concentration limits", "Konzentrationsgrenzen")),
    ("ctlInpCtrlParam_frmCtrlParamOption", ("Concentration measurement", "Konzentrationsmessung")),
    ("ctlInpMeasLimits_frmMassFlowLimit", ("Mass flow", "Massedurchfluss")),
    ("ctlInpMeasLimits_frmVolFlowLimit", ("Volume flow", "Volumendurchfluss")),
    ("ctlInpMeasLimits_frmDensityLimit", ("Density", "Dichte")),
    ("ctlInpMeasLimits_frmTempLimit", ("Temperature", "Temperatur")),
    ("ctlInpMeasConLimits_frmMassConLimit", ("Mass concentration", "Massekonzentration")),
    ("ctlInpMeasConLimits_frmVolConLimit", ("Volume concentration", "Volumenkonzentration")),
    ("ctlInpMeasConLimits_frmDegBaumeLimit", ("Degrees Baum\u00e9", "Grad Baum\u00e9")),
    ("ctlInpMeasConLimits_frmSolidLimit", ("Solute flow", "Durchfluss des gelösten Stoffs")),
    ("ctlIOpFuncAI_frmOutScale", ("Output scale", "Ausgangsskalierung")),
    ("ctlIOpFuncAI_frmPvRange", ("Process value range", "Prozesswertbereich")),
    ("ctlIOpFuncAI_frmFailSafe", ("Failure mode", "Fehlerverhalten")),
    ("ctlIOpFuncTOT_frmTotSettings", ("Totalizer", "Summenzähler")),
] + [
    (page + key, texts)
    for page in ("ctlIOpFuncAI", "ctlIOpFuncTOT")
    for key, texts in (("_TabStrip.1", ("Measurement", "Messung")),
                       ("_TabStrip.2", ("Limits", "Grenzwerte")),
                       ("_TabStrip.3", ("Batch", "Charge")),
                       ("_frmOutLimits", ("Output limits", "Ausgangsgrenzwerte")),
                       ("_frmBatchInfo", ("Batch information", "Chargeninformation")))
] + [
    # Block tabs of the function block page; "%d" is the text of the block's channel.
    ("ctlIOpFunc%s%d" % (kind, n), ("%s %d: %%d" % (en, n), "%s %d: %%d" % (de, n)))
    for n, kind, en, de in FUNCTION_BLOCKS
] + [
    ("cannot_start_param_upload",
     ("The parameters could not be read from the device.", "Die Parameter konnten nicht aus dem Gerät gelesen werden.")),
    ("errorCodes",
     ("160:Read error|161:Write error|162:Module failure|168:Version conflict|169:Feature not supported|"
      "176:Invalid index|177:Write length error|178:Invalid slot|179:Type conflict|180:Invalid area|"
      "181:State conflict|182:Access denied|183:Invalid range|184:Invalid parameter|185:Invalid type|"
      "192:Read constraint conflict|193:Write constraint conflict|194:Device busy|195:Resource unavailable",
      "160:Lesefehler|161:Schreibfehler|162:Modulfehler|168:Versionskonflikt|169:Funktion nicht unterstützt|"
      "176:Ungültiger Index|177:Falsche Schreiblänge|178:Ungültiger Slot|179:Typkonflikt|180:Ungültiger Bereich|"
      "181:Zustandskonflikt|182:Zugriff verweigert|183:Wertebereich verletzt|184:Ungültiger Parameter|"
      "185:Ungültiger Typ|192:Lesebedingung verletzt|193:Schreibbedingung verletzt|194:Gerät beschäftigt|"
      "195:Ressource nicht verfügbar")),
    # At most 32 characters: it becomes the initial descriptor of the device.
    ("key_QDV730", ("QDV730 Coriolis flow converter", "QDV730 Coriolis-Messumformer")),
    ("dtm_description",
     ("Device type manager for the QDV730 Coriolis flow converter on PROFIBUS PA",
      "Gerätetreiber für den QDV730 Coriolis-Messumformer an PROFIBUS PA")),
    ("doc_title", ("Device documentation", "Gerätedokumentation")),
    ("function_OfflineParam", ("Offline parameterization", "Offline-Parametrierung")),
    ("function_OnlineParam", ("Online parameterization", "Online-Parametrierung")),
    ("function_Measure", ("Measured values", "Messwerte")),
    ("function_FunctionBlockOutput", ("Function block outputs", "Ausgänge der Funktionsblöcke")),
    ("function_Trend", ("Trend", "Trend")),
    ("function_Alarm", ("Alarms", "Alarme")),
    ("function_Simulation", ("Simulation", "Simulation")),
    ("function_Diagnosis", ("Diagnosis", "Diagnose")),
    ("function_BusAddress", ("Bus address", "Busadresse")),
    ("function_ChannelAssignment", ("Channel assignment", "Kanalzuordnung")),
    ("function_ProfileView", ("Profile view", "Profilansicht")),
    ("function_DTM_TR_Monitor", ("Transaction monitor", "Transaktionsmonitor")),
    ("function_MethodAnalysis", ("Method analysis", "Methodenanalyse")),
    ("function_About", ("About", "Info")),
    # Status bar panels.
    ("key_connected", ("Connected", "Verbunden")),
    ("key_notConnected", ("Not connected", "Nicht verbunden")),
    ("ctlStatus_stbar_panel_3", ("Diagnosis", "Diagnose")),
    ("ctlStatus_stbar_panel_4", ("Parameter change", "Parameteränderung")),
] + [
    # Block tab lists of the tabbed pages: selector 0 (profile ident number) shows blocks 1 to 4,
    # the device's own ident number all eight function blocks.
    (page + suffix, (keys, keys))
    for page, suffix, keys in (
        (p, s, ",".join(k)) for p, s, k in [
            ("ctlIOp", "_TabStrip_Profil", ["ctlIOpFuncAI1", "ctlIOpFuncAI2", "ctlIOpFuncAI3", "ctlIOpFuncTOT4"]),
            ("ctlIOp", "_TabStrip_Manu", ["ctlIOpFuncAI1", "ctlIOpFuncAI2", "ctlIOpFuncAI3", "ctlIOpFuncTOT4",
                                          "ctlIOpFuncAI5", "ctlIOpFuncAI6", "ctlIOpFuncAI7", "ctlIOpFuncTOT8"]),
            ("ctlProfilViewDyn", "_TabStrip_Profil",
             ["ctlProfilPhysicalBlock", "ctlProfilTBFlowCoriolis", "ctlProfilFunctionBlockAI1",
              "ctlProfilFunctionBlockAI2", "ctlProfilFunctionBlockAI3", "ctlProfilFunctionBlockTOT4"]),
            ("ctlProfilViewDyn", "_TabStrip_Manu",
             ["ctlProfilPhysicalBlock", "ctlProfilTBFlowCoriolis", "ctlProfilFunctionBlockAI1",
              "ctlProfilFunctionBlockAI2", "ctlProfilFunctionBlockAI3", "ctlProfilFunctionBlockTOT4",
              "ctlProfilFunctionBlockAI5", "ctlProfilFunctionBlockAI6", "ctlProfilFunctionBlockAI7",
              "ctlProfilFunctionBlockTOT8"]),
            ("ctlSimulation", "_TabStrip_Profil", ["ctlSimuChAI1", "ctlSimuChAI2", "ctlSimuChAI3"]),
            ("ctlSimulation", "_TabStrip_Manu", ["ctlSimuChAI1", "ctlSimuChAI2", "ctlSimuChAI3",
                                                 "ctlSimuChAI5", "ctlSimuChAI6", "ctlSimuChAI7"]),
            ("ctlMeasOutputs", "_TabStrip_Profil",
             ["ctlMeasOutOView", "ctlMeasOutAI1", "ctlMeasOutAI2", "ctlMeasOutAI3", "ctlMeasOutTOT4"]),
            ("ctlMeasOutputs", "_TabStrip_Manu",
             ["ctlMeasOutOView", "ctlMeasOutAI1", "ctlMeasOutAI2", "ctlMeasOutAI3", "ctlMeasOutTOT4",
              "ctlMeasOutAI5", "ctlMeasOutAI6", "ctlMeasOutAI7", "ctlMeasOutTOT8"]),
            ("ctlDiagnosis", "_TabStrip_Profil",
             ["frmDiagOverview", "frmDiagDetails", "frmDiagBlockInfo", "ctlDiagBlockPB1", "ctlDiagBlockTB1",
              "ctlDiagBlockAI1", "ctlDiagBlockAI2", "ctlDiagBlockAI3", "ctlDiagBlockTOT4"]),
            ("ctlDiagnosis", "_TabStrip_Manu",
             ["frmDiagOverview", "frmDiagDetails", "frmDiagBlockInfo", "ctlDiagBlockPB1", "ctlDiagBlockTB1",
              "ctlDiagBlockAI1", "ctlDiagBlockAI2", "ctlDiagBlockAI3", "ctlDiagBlockTOT4",
              "ctlDiagBlockAI5", "ctlDiagBlockAI6", "ctlDiagBlockAI7", "ctlDiagBlockTOT8"]),
            ("ctlAlarm", "_TabStrip_Profil", ["ctlAlarmAI1", "ctlAlarmAI2", "ctlAlarmAI3", "ctlAlarmAI4"]),
            ("ctlAlarm", "_TabStrip_Manu", ["ctlAlarmAI1", "ctlAlarmAI2", "ctlAlarmAI3", "ctlAlarmAI4",
                                            "ctlAlarmAI5", "ctlAlarmAI6", "ctlAlarmAI7", "ctlAlarmAI8"]),
        ])
]

# The texts of the online service pages.
from keys_online import ONLINE_KEYS  # noqa: E402

KEYS += ONLINE_KEYS

# Configuration pages: captions, messages and the profile view's tabs.
KEYS += [
    ("ctlAddress_frmAddress", ("PROFIBUS address", "PROFIBUS-Adresse")),
    ("ctlAddress_optAddrChange_0", ("Change the address", "Adresse ändern")),
    ("ctlAddress_optAddrChange_1", ("Reset the address", "Adresse zurücksetzen")),
    ("ctlAddress_cmdChange", ("Change", "Ändern")),
    ("ctlAddress_cmdAddrReset", ("Reset to 126", "Rücksetzen auf 126")),
    ("ctlAddress_cmdCancel", ("Cancel", "Abbrechen")),
    ("key_IFdtActiveX_not_supported",
     ("The frame application cannot close this page.", "Die Rahmenapplikation kann diese Seite nicht schließen.")),
    ("ctlChannelAssign_frmBusMasterConfig", ("Bus master configuration", "Busmaster-Konfiguration")),
    ("ctlChannelAssign_frmCfgData", ("Cyclic modules of the function blocks", "Zyklische Module der Funktionsblöcke")),
    ("ctlChannelAssign_StoreNewConfig", ("Store", "Übernehmen")),
    ("ctlProfilViewDyn_ctlProfilPhysicalBlock", ("Physical block", "Physical Block")),
    ("ctlProfilViewDyn_ctlProfilTBFlowCoriolis", ("Transducer block", "Transducer Block")),
] + [
    # A function block's tab shows the measured value its channel selects in place of "%d".
    ("ctlProfilViewDyn_ctlProfilFunctionBlock%s%d" % (kind, n), ("%s %d: %%d" % (en, n), "%s %d: %%d" % (de, n)))
    for kind, en, de, blocks in (("AI", "AI", "AI", (1, 2, 3, 5, 6, 7)), ("TOT", "Totalizer", "Summenzähler", (4, 8)))
    for n in blocks
] + [
    # Headings of the profile block pages.
    (page + "_" + label, texts)
    for page, label, texts in (
        ("ctlProfilPhysicalBlock", "lblBlockStd", ("Block standard parameters:", "Block-Standardparameter:")),
        ("ctlProfilPhysicalBlock", "lblPhysBlockStd",
         ("Physical block standard parameters:", "Standardparameter des Physical Block:")),
        ("ctlProfilPhysicalBlock", "lblPhysBlockSpec",
         ("Physical block manufacturer parameters:", "Herstellerspezifische Parameter des Physical Block:")),
        ("ctlProfilTBFlowCoriolis", "lblBlockStd", ("Block standard parameters:", "Block-Standardparameter:")),
        ("ctlProfilTBFlowCoriolis", "lblTransPressBlockStd",
         ("Transducer block standard parameters:", "Standardparameter des Transducer Block:")),
        ("ctlProfilTBFlowCoriolis", "lblTransPressBlockSpec",
         ("Transducer block manufacturer parameters:", "Herstellerspezifische Parameter des Transducer Block:")),
        ("ctlProfilFunctionBlockAI", "lblBlockStd", ("Block standard parameters:", "Block-Standardparameter:")),
        ("ctlProfilFunctionBlockAI", "lblFuncAIBlockStd",
         ("Analog input block standard parameters:", "Standardparameter des Analogeingangsblocks:")),
        ("ctlProfilFunctionBlockTOT", "lblBlockStd", ("Block standard parameters:", "Block-Standardparameter:")),
        ("ctlProfilFunctionBlockTOT", "lblFuncAIBlockStd",
         ("Totalizer block standard parameters:", "Standardparameter des Summenzählerblocks:")),
    )
]

# Measured value and output pages: tabs, frames, column headings and row labels. "%d" in a frame
# caption of a block page is the block number; in a row label or an output tab the text of the
# block's channel.
KEYS += [
    ("ctlMeasure_TabStrip.1", ("Overview", "Übersicht")),
    ("ctlMeasure_TabStrip.2", ("Flow", "Durchfluss")),
    ("ctlMeasure_TabStrip.3", ("Concentration", "Konzentration")),
    ("ctlMeasFlow_frmMassFlow", ("Mass flow", "Massedurchfluss")),
    ("ctlMeasFlow_frmVolFlow", ("Volume flow", "Volumendurchfluss")),
    ("ctlMeasFlow_frmDensity", ("Density", "Dichte")),
    ("ctlMeasFlow_frmTemp", ("Temperature", "Temperatur")),
    ("ctlMeasConc_frmVolConc", ("Volume concentration", "Volumenkonzentration")),
    ("ctlMeasConc_frmMassConc", ("Mass concentration", "Massekonzentration")),
    ("ctlMeasConc_frmDegBaume", ("Degrees Baum\u00e9", "Grad Baum\u00e9")),
    ("ctlMeasConc_frmSolidFlow", ("Solute flow", "Durchfluss des gelösten Stoffs")),
    ("ctlMeasOutOView_lblValue", ("Output", "Ausgang")),
    ("ctlMeasOutOView_lblQuality", ("Quality", "Qualität")),
    ("ctlMeasOutOView_lblSim", ("Simulation", "Simulation")),
    ("ctlMeasOutAI_frmMeasOutAI", ("Output of AI %d", "Ausgang von AI %d")),
    ("ctlMeasOutAI_frmMeasOutAIStatus", ("Status of AI %d", "Status von AI %d")),
    ("ctlMeasOutAI_frmMeasOutAISimulate", ("Simulation and mode of AI %d", "Simulation und Betriebsart von AI %d")),
    ("ctlMeasOutTOT_frmMeasOutTOT", ("Total of totalizer %d", "Summe von Summenzähler %d")),
    ("ctlMeasOutTOT_frmMeasOutTOTStatus", ("Status of totalizer %d", "Status von Summenzähler %d")),
    ("ctlMeasOutOView", ("Overview", "Übersicht")),
] + [
    (prefix + "%s%d" % (kind, n), ("%s %d:%%d" % (en, n), "%s %d:%%d" % (de, n)) if label else ("%s %d: %%d" % (en, n), "%s %d: %%d" % (de, n)))
    for n, kind, en, de in FUNCTION_BLOCKS
    for prefix, label in (("ctlMeasOutOView_lbl", True), ("ctlMeasOut", False))
]

# Simulation, diagnosis and alarm pages.
_BLOCK_NAMES = [(n, "AI" if n not in (4, 8) else "TOT",
                 ("AI %d" % n, "AI %d" % n) if n not in (4, 8) else ("Totalizer %d" % n, "Summenzähler %d" % n))
                for n in range(1, 9)]
KEYS += [
    ("ctlSimuCh_cmdRead", ("Read", "Lesen")),
    ("ctlSimuCh_cmdTransfer", ("Transfer", "Übertragen")),
    ("ctlSimuCh_frmInputSim", ("Simulated input", "Simulierter Eingang")),
    ("ctlSimuCh_frmOutputSim", ("Block mode and output", "Betriebsart und Ausgang")),
    ("ctlDiagnosis_frmDiagOverview", ("Overview", "Übersicht")),
    ("ctlDiagnosis_frmDiagDetails", ("Details", "Details")),
    ("ctlDiagnosis_frmDiagBlockInfo", ("Blocks", "Blöcke")),
    ("ctlDiagnosis_cmdQuitErr", ("Acknowledge errors", "Fehler quittieren")),
    ("ctlDiagnosis_lblBlock", ("Block", "Block")),
    ("ctlDiagnosis_lblTAG", ("Tag", "Messstellenbezeichnung")),
    ("ctlDiagnosis_lblST_REV", ("Static revision", "Statische Revision")),
    ("ctlDiagnosis_lblMode", ("Actual mode", "Aktuelle Betriebsart")),
    ("ctlDiagnosis_lblSim", ("Simulation", "Simulation")),
    ("ctlDiagnosis_lblPhys", ("Physical block", "Physical Block")),
    ("ctlDiagnosis_lblTrans", ("Transducer block", "Transducer Block")),
    ("ctlDiagnosis_ctlDiagBlockPB1", ("Physical block", "Physical Block")),
    ("ctlDiagnosis_ctlDiagBlockTB1", ("Transducer block", "Transducer Block")),
    ("ctlDiagBlock_frmDiagBlock", ("Block", "Block")),
    ("ctlAlarmAI_TabStrip.1", ("Alarm summary", "Alarmübersicht")),
    ("ctlAlarmAI_TabStrip.2", ("Limits", "Grenzwerte")),
    ("ctlAlarmAI_frmAlarmSummary", ("Alarm summary", "Alarmübersicht")),
    ("ctlAlarmAI_frmAlarmLimits", ("Limits", "Grenzwerte")),
    ("ctlAlarmAI_frmUpperAlarm", ("Upper alarm limit", "Oberer Alarmgrenzwert")),
    ("ctlAlarmAI_frmUpperWarn", ("Upper warning limit", "Oberer Warngrenzwert")),
    ("ctlAlarmAI_frmLowerWarn", ("Lower warning limit", "Unterer Warngrenzwert")),
    ("ctlAlarmAI_frmLowerAlarm", ("Lower alarm limit", "Unterer Alarmgrenzwert")),
] + [
    # Block tabs; "%d" is the text of the block's channel. A row label's "%d" gets a blank in front.
    (key % n, (en + ": %d", de + ": %d"))
    for n, kind, (en, de) in _BLOCK_NAMES
    for key in ("ctlAlarmAI%d", "ctlDiagnosis_ctlDiagBlock" + kind + "%d")
] + [
    ("ctlSimulation_ctlSimuChAI%d" % n, (en + ": %d", de + ": %d"))
    for n, kind, (en, de) in _BLOCK_NAMES if kind == "AI"
] + [
    ("ctlDiagnosis_lbl%s%d" % (kind, n), (en + ":%d", de + ":%d"))
    for n, kind, (en, de) in _BLOCK_NAMES
]

# Tool pages.
KEYS += [
    # Transaction monitor: the kind boxes and the clear button.
    ("ctl_TR_Monitor_cmdClearAll", ("Clear", "Löschen")),
    ("ctl_TR_Monitor_chkDisplayAll", ("All responses", "Alle Antworten")),
    ("ctl_TR_Monitor_chkDisplayAbort", ("Aborts", "Abbrüche")),
    ("ctl_TR_Monitor_chkDisplayComErr", ("Communication errors", "Kommunikationsfehler")),
    ("ctl_TR_Monitor_chkDisplayConnectResponse", ("Connect responses", "Verbindungsantworten")),
    ("ctl_TR_Monitor_chkDisplayDisconnectResponse", ("Disconnect responses", "Trennungsantworten")),
    ("ctl_TR_Monitor_chkDisplayReadResponse", ("Read responses", "Leseantworten")),
    ("ctl_TR_Monitor_chkDisplayWriteResponse", ("Write responses", "Schreibantworten")),
    # Method analysis: the dialog, its steps and its refusals.
    ("button_Ok", ("OK", "OK")),
    ("button_Cancel", ("Cancel", "Abbrechen")),
    ("lbl_progbar", ("Progress", "Fortschritt")),
    ("method_analysis", ("Parameter analysis", "Parameteranalyse")),
    ("method_analysis_tooltip",
     ("Writes every parameter of the DTM into a file and lists the parameters that report an error.",
      "Schreibt alle Parameter des DTM in eine Datei und listet die Parameter mit Fehlern auf.")),
    ("txt_analysis_state_0",
     ("Press OK to start the analysis of the parameters.", "Drücken Sie OK, um die Analyse der Parameter zu starten.")),
    ("txt_analysis_state_1",
     ("The analysis writes every parameter of the DTM into a file. Press OK to go on.",
      "Die Analyse schreibt alle Parameter des DTM in eine Datei. Drücken Sie OK, um fortzufahren.")),
    ("txt_analysis_state_2",
     ("Press OK to write the file:", "Drücken Sie OK, um die Datei zu schreiben:")),
    ("txt_analysis_state_3",
     ("The file has been written. Press OK to see the result.",
      "Die Datei wurde geschrieben. Drücken Sie OK, um das Ergebnis zu sehen.")),
    ("txt_analysis_state_4",
     ("These parameters report an error:", "Diese Parameter melden einen Fehler:")),
    ("txt_analysis_state_5",
     ("No parameter reports an error. Press OK to finish.",
      "Kein Parameter meldet einen Fehler. Drücken Sie OK, um abzuschließen.")),
    ("method_icon_tooltip_state_0", ("No analysis running", "Keine Analyse aktiv")),
    ("method_icon_tooltip_state_not_0", ("Analysis running", "Analyse läuft")),
    ("error_user_level_too_low",
     ("Your user level does not allow this function.", "Ihre Benutzerebene erlaubt diese Funktion nicht.")),
    ("unable_to_start_method",
     ("Another analysis of this device is running. Finish it first.",
      "Eine andere Analyse dieses Geräts läuft. Beenden Sie diese zuerst.")),
    ("err_cant_terminate_method_in_process",
     ("The analysis is still in progress. Finish it with OK before closing the page.",
      "Die Analyse läuft noch. Beenden Sie sie mit OK, bevor Sie die Seite schließen.")),
    ("error_analysis_file_not_written",
     ("The analysis file could not be written: %1", "Die Analysedatei konnte nicht geschrieben werden: %1")),
]
