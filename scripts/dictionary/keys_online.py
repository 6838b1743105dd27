"""Texts of the online service pages (write protection, zero-point adjustment, resets).
Each entry: key, (English, German). Tab captions are keyed by the tab's position."""

ONLINE_KEYS = [
    # Questions and messages; "%1" is a button caption, a parameter label or a command's value text.
    ("acknowledge_action",
     ("Carry out \u201c%1\u201d on the device now?", "\u201e%1\u201c jetzt im Gerät ausführen?")),
    ("acknowledge_write_actual_param",
     ("Write \u201c%1\u201d to the device now?", "\u201e%1\u201c jetzt in das Gerät schreiben?")),
    ("invalde_code",
     ("%1: the code must have exactly 9 characters.", "%1: Der Code muss genau 9 Zeichen lang sein.")),
    ("acknowledge_zero",
     ("Start \u201c%1\u201d now? The measuring tube must be full and the flow stopped.",
      "\u201e%1\u201c jetzt starten? Das Messrohr muss gefüllt sein und der Durchfluss stehen.")),
    # Online parameter page
    ("ctlOnline_TabStrip.1", ("Zero point", "Nullpunkt")),
    ("ctlOnline_TabStrip.2", ("Reset", "Rücksetzen")),
    ("ctlOnline_TabStrip.3", ("Write protection", "Schreibschutz")),
    # Write protection and service code
    ("ctlProtect_frmServiceAccess", ("Service access", "Servicezugang")),
    ("ctlProtect_cmdWriteLockActivate", ("Write lock on", "Schreibsperre ein")),
    ("ctlProtect_cmdWriteLockDeactivate", ("Write lock off", "Schreibsperre aus")),
    ("ctlProtect_cmdServiceCode", ("Send service code", "Servicecode senden")),
    ("ctlProtect_cmdEnableServiceCode", ("Enable service code", "Servicecode freischalten")),
    ("ctlProtect_cmdRead", ("Read", "Lesen")),
    # Zero-point adjustment
    ("ctlCalib_frmTrim", ("Zero point adjustment", "Nullpunktabgleich")),
    ("ctlCalib_cmdZeroAdjust", ("Zero point adjustment", "Nullpunktabgleich")),
    ("ctlCalib_cmdRead", ("Read", "Lesen")),
    ("ctlCalib_cmdCancel", ("Cancel", "Abbrechen")),
    ("ctlCalib_chkCycle", ("Follow", "Verfolgen")),
    # Resets
    ("ctlReset_TabStrip.1", ("Device", "Gerät")),
    ("ctlReset_TabStrip.2", ("Converter", "Umformer")),
    ("ctlReset_frmCMReset", ("Physical block", "Physikalischer Block")),
    ("ctlReset_frmQDVReset", ("Converter", "Umformer")),
    ("ctlReset_cmdFactoryReset", ("Factory reset", "Werkseinstellungen")),
    ("ctlReset_cmdWarmStart", ("Warm start", "Warmstart")),
    ("ctlReset_cmdAddrReset", ("Reset bus address", "Busadresse zurücksetzen")),
    ("ctlReset_cmdRead_1", ("Read", "Lesen")),
    ("ctlReset_cmdInstrReset", ("Instrument reset", "Gerät rücksetzen")),
    ("ctlReset_cmdTotReset", ("Totalizer reset", "Zähler rücksetzen")),
    ("ctlReset_cmdQuitErr", ("Acknowledge errors", "Fehler quittieren")),
    ("ctlReset_cmdRead_2", ("Read", "Lesen")),
]
