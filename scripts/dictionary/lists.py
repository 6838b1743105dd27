"""Value lists, bit lists and unit lists of the dictionary, both languages.

A list is a sequence of (number, English, German); number may be "none" for the text of a
bit list shown while no bit is set.
"""

MODES = [(8, "Automatic (Auto)", "Automatik (Auto)"),
         (16, "Manual (Man)", "Hand (Man)"),
         (128, "Out of service (O/S)", "Außer Betrieb (O/S)")]
MODE_BITS = [(3, "Automatic (Auto)", "Automatik (Auto)"),
             (4, "Manual (Man)", "Hand (Man)"),
             (7, "Out of service (O/S)", "Außer Betrieb (O/S)")]

# Alarm summary. The 16-bit form of the physical and transducer blocks numbers the bits of the
# word; the two-byte form of the function blocks numbers them byte by byte, first byte first.
ALARM_BITS_WORD = [("none", "No alarm", "Kein Alarm"),
                   (9, "High-high limit alarm", "Alarm oberer Grenzwert"),
                   (10, "High limit warning", "Warnung oberer Grenzwert"),
                   (11, "Low-low limit alarm", "Alarm unterer Grenzwert"),
                   (12, "Low limit warning", "Warnung unterer Grenzwert"),
                   (15, "Update event", "Aktualisierungsereignis")]
ALARM_BITS_BYTES = [("none", "No alarm", "Kein Alarm"),
                    (1, "High-high limit alarm", "Alarm oberer Grenzwert"),
                    (2, "High limit warning", "Warnung oberer Grenzwert"),
                    (3, "Low-low limit alarm", "Alarm unterer Grenzwert"),
                    (4, "Low limit warning", "Warnung unterer Grenzwert"),
                    (7, "Update event", "Aktualisierungsereignis")]

ALARM_STATE = [(0, "Undefined", "Undefiniert"),
               (1, "Clear, reported", "Inaktiv, gemeldet"),
               (2, "Clear, not reported", "Inaktiv, nicht gemeldet"),
               (3, "Active, reported", "Aktiv, gemeldet"),
               (4, "Active, not reported", "Aktiv, nicht gemeldet")]
ALARM_UNACK = [(0, "Undefined", "Undefiniert"),
               (1, "Acknowledged", "Quittiert"),
               (2, "Not acknowledged", "Nicht quittiert")]

# Quality and substatus of a PA status byte (limit bits 0 and 1 clear).
QUALITY = [(0x00, "Bad: non-specific", "Schlecht: unspezifisch"),
           (0x04, "Bad: configuration error", "Schlecht: Konfigurationsfehler"),
           (0x08, "Bad: not connected", "Schlecht: nicht verbunden"),
           (0x0C, "Bad: device failure", "Schlecht: Gerätefehler"),
           (0x10, "Bad: sensor failure", "Schlecht: Sensorfehler"),
           (0x14, "Bad: no communication, last value", "Schlecht: keine Kommunikation, letzter Wert"),
           (0x18, "Bad: no communication, no value", "Schlecht: keine Kommunikation, kein Wert"),
           (0x1C, "Bad: out of service", "Schlecht: außer Betrieb"),
           (0x40, "Uncertain: non-specific", "Unsicher: unspezifisch"),
           (0x44, "Uncertain: last usable value", "Unsicher: letzter gültiger Wert"),
           (0x48, "Uncertain: substitute value", "Unsicher: Ersatzwert"),
           (0x4C, "Uncertain: initial value", "Unsicher: Initialwert"),
           (0x50, "Uncertain: sensor conversion not accurate", "Unsicher: Sensorwandlung ungenau"),
           (0x54, "Uncertain: engineering unit range violated", "Unsicher: Messbereich verletzt"),
           (0x58, "Uncertain: sub-normal", "Unsicher: unter Normalbedingungen"),
           (0x5C, "Uncertain: configuration error", "Unsicher: Konfigurationsfehler"),
           (0x60, "Uncertain: simulated value", "Unsicher: simulierter Wert"),
           (0x64, "Uncertain: sensor calibration", "Unsicher: Sensorkalibrierung"),
           (0x80, "Good: ok", "Gut: in Ordnung"),
           (0x84, "Good: update event", "Gut: Aktualisierungsereignis"),
           (0x88, "Good: advisory alarm", "Gut: Hinweisalarm"),
           (0x8C, "Good: critical alarm", "Gut: kritischer Alarm"),
           (0x90, "Good: unacknowledged update event", "Gut: unquittiertes Aktualisierungsereignis"),
           (0x94, "Good: unacknowledged advisory alarm", "Gut: unquittierter Hinweisalarm"),
           (0x98, "Good: unacknowledged critical alarm", "Gut: unquittierter kritischer Alarm"),
           (0xA0, "Good: initiate fail-safe", "Gut: Fail-Safe auslösen"),
           (0xA4, "Good: maintenance required", "Gut: Wartung erforderlich"),
           (0xC0, "Good (cascade): ok", "Gut (Kaskade): in Ordnung"),
           (0xC4, "Good (cascade): initialisation acknowledged", "Gut (Kaskade): Initialisierung quittiert"),
           (0xC8, "Good (cascade): initialisation request", "Gut (Kaskade): Initialisierungsanforderung"),
           (0xCC, "Good (cascade): not invited", "Gut (Kaskade): nicht aufgefordert"),
           (0xD8, "Good (cascade): do not select", "Gut (Kaskade): nicht auswählen"),
           (0xE0, "Good (cascade): local override", "Gut (Kaskade): lokaler Eingriff"),
           (0xE4, "Good (cascade): initiate fail-safe", "Gut (Kaskade): Fail-Safe auslösen")]
# The quality member of a status byte holds bits 2 to 7 alone, shifted down: the same list by
# quality number (0x80 "Good: ok" is 32).
QUALITY_BITS = [(v >> 2, en, de) for v, en, de in QUALITY]
LIMITS = [(0, "Not limited", "Nicht begrenzt"),
          (1, "Low limited", "Unten begrenzt"),
          (2, "High limited", "Oben begrenzt"),
          (3, "Constant", "Konstant")]

# The profile's diagnosis bits, numbered byte by byte, least significant bit first.
DIAGNOSIS = [("none", "No diagnosis pending", "Keine Diagnose anstehend"),
             (0, "Hardware failure of the electronics", "Hardwarefehler der Elektronik"),
             (1, "Hardware failure of the mechanics", "Hardwarefehler der Mechanik"),
             (2, "Motor temperature too high", "Motortemperatur zu hoch"),
             (3, "Electronics temperature too high", "Elektroniktemperatur zu hoch"),
             (4, "Memory error", "Speicherfehler"),
             (5, "Measurement failure", "Messung gestört"),
             (6, "Device not initialised", "Gerät nicht initialisiert"),
             (7, "Self-calibration failed", "Selbstkalibrierung fehlgeschlagen"),
             (8, "Zero point error", "Nullpunktfehler"),
             (9, "Power supply failure", "Fehler der Stromversorgung"),
             (10, "Configuration not valid", "Konfiguration ungültig"),
             (11, "Warm start carried out", "Warmstart ausgeführt"),
             (12, "Cold start carried out", "Kaltstart ausgeführt"),
             (13, "Maintenance required", "Wartung erforderlich"),
             (14, "Characterisation invalid", "Kennlinie ungültig"),
             (15, "Ident number violation", "Identnummer passt nicht zur Konfiguration"),
             (31, "More diagnosis information available", "Weitere Diagnoseinformation verfügbar")]

WRITE_LOCKING = [(0, "Locked: no parameter can be written", "Gesperrt: keine Parameter schreibbar"),
                 (2457, "Unlocked: parameters can be written", "Freigegeben: Parameter schreibbar")]
FACTORY_RESET = [(1, "Reset to factory defaults", "Rücksetzen auf Werkseinstellungen"),
                 (2506, "Warm start", "Warmstart"),
                 (2712, "Reset bus address to 126", "Busadresse auf 126 zurücksetzen"),
                 (7031, "Reset bus address to 126", "Busadresse auf 126 zurücksetzen"),
                 (7097, "Warm start", "Warmstart"),
                 (59689, "Enable service code", "Servicecode freischalten")]
IDENT_SELECTOR = [(0, "Profile ident number (4 function blocks)", "Profil-Identnummer (4 Funktionsblöcke)"),
                  (1, "Manufacturer ident number (8 function blocks)", "Hersteller-Identnummer (8 Funktionsblöcke)")]
OFF_ON = [(0, "Disabled", "Gesperrt"), (1, "Enabled", "Freigegeben")]
NO_YES = [(0, "No", "Nein"), (1, "Yes", "Ja")]
HW_PROTECT = [(0, "Not write-protected", "Nicht schreibgeschützt"), (1, "Write-protected", "Schreibgeschützt")]

MEASUREMENT_MODE = [(0, "Unidirectional", "Unidirektional"), (1, "Bidirectional", "Bidirektional")]
FLOW_DIRECTION = [(0, "Forward", "Vorwärts"), (1, "Reverse", "Rückwärts")]
ZERO_ADJUST = [(0, "Cancel", "Abbrechen"), (1, "Execute", "Ausführen")]
LOCAL_ZERO_ADJUST = [(0, "Idle", "Bereit"), (1, "Started", "Gestartet"),
                     (2, "Adjustment running", "Abgleich läuft"),
                     (3, "Finished in the device", "Im Gerät beendet"), (4, "Failed", "Fehlgeschlagen")]

LIN_TYPE = [(0, "No linearisation", "Keine Linearisierung"),
            (1, "Linearisation table", "Linearisierungstabelle"),
            (10, "Square root", "Radiziert")]
FSAFE_TYPE = [(0, "Fail-safe value, status uncertain", "Ersatzwert, Status unsicher"),
              (1, "Last usable value, status uncertain", "Letzter gültiger Wert, Status unsicher"),
              (2, "Calculated value, status bad", "Berechneter Wert, Status schlecht")]
DEC_POINT = [(0, "0", "0"), (1, "0.0", "0,0"), (2, "0.00", "0,00"), (3, "0.000", "0,000"),
             (4, "0.0000", "0,0000"), (5, "0.00000", "0,00000")]
SIM_ENABLED = [(0, "Simulation off", "Simulation aus"), (1, "Simulation on", "Simulation ein")]

AI_CHANNEL = [(273, "Volume flow", "Volumendurchfluss"),
              (277, "Mass flow", "Massedurchfluss"),
              (281, "Density", "Dichte"),
              (285, "Temperature", "Temperatur"),
              (312, "Volume concentration", "Volumenkonzentration"),
              (316, "Mass concentration", "Massekonzentration"),
              (320, "Degrees Baumé", "Grad Baumé"),
              (324, "Solute flow", "Durchfluss gelöster Stoff"),
              (328, "Velocity", "Strömungsgeschwindigkeit"),
              (332, "Sensor frequency", "Sensorfrequenz"),
              (336, "Drive energy", "Erregerenergie"),
              (340, "Sensor average", "Sensormittelwert"),
              (344, "Sensor deviation", "Sensorabweichung"),
              (348, "Strain gauge measuring tube", "Dehnungsmessstreifen Messrohr"),
              (352, "Strain gauge inner cylinder", "Dehnungsmessstreifen Innenzylinder"),
              (356, "Current", "Strom"),
              (360, "Mass", "Masse"),
              (364, "Volume", "Volumen"),
              (368, "Solute", "Gelöster Stoff")]
TOT_CHANNEL = [(277, "Mass flow", "Massedurchfluss"),
               (273, "Volume flow", "Volumendurchfluss"),
               (324, "Solute flow", "Durchfluss gelöster Stoff")]
SET_TOT = [(0, "Totalize", "Summieren"), (1, "Reset to 0", "Auf 0 zurücksetzen"),
           (2, "Set to preset value", "Auf Vorgabewert setzen")]
MODE_TOT = [(0, "Balanced: positive and negative flow", "Bilanz: positiver und negativer Durchfluss"),
            (1, "Positive flow only", "Nur positiver Durchfluss"),
            (2, "Negative flow only", "Nur negativer Durchfluss"),
            (3, "Hold: no totalizing", "Halten: keine Summierung")]
FAIL_TOT = [(0, "Run: totalize with the bad input", "Weiter: mit ungültigem Eingang summieren"),
            (1, "Hold: stop totalizing", "Halten: Summierung anhalten"),
            (2, "Memory: totalize the last good input", "Speichern: mit letztem gültigen Eingang summieren")]

DATA_STATUS = [(0, "Saved", "Gespeichert"), (1, "Equal to the device", "Gleich dem Gerät"),
               (2, "Changed", "Geändert"), (3, "Mixed", "Gemischt")]
DATA_STATUS_ICONS = [(0, "k_saved", "k_saved"), (1, "k_online", "k_online"),
                     (2, "k_changed", "k_changed"), (3, "k_mixed", "k_mixed")]
BLOCK_KIND = [("AI", "Analog input", "Analogeingang"), ("TOT", "Totalizer", "Summenzähler")]

MODULES = [(1, "Empty position (00)", "Freier Steckplatz (00)"),
           (2, "Output, short form (94)", "Ausgang, Kurzform (94)"),
           (3, "Output, short form (14)", "Ausgang, Kurzform (14)"),
           (4, "Output (42840805)", "Ausgang (42840805)"),
           (5, "Total (418485)", "Summe (418485)"),
           (6, "Total with set (C1808485)", "Summe mit Setzen (C1808485)"),
           (7, "Total with set and mode (C1818485)", "Summe mit Setzen und Modus (C1818485)"),
           (8, "Output (42848181)", "Ausgang (42848181)"),
           (9, "Total (42848581)", "Summe (42848581)"),
           (10, "Total with set (C280848583)", "Summe mit Setzen (C280848583)"),
           (11, "Total with mode (C280848585)", "Summe mit Modus (C280848585)"),
           (12, "Total with set and mode (C281848587)", "Summe mit Setzen und Modus (C281848587)"),
           (13, "Set only (82808582)", "Nur Setzen (82808582)"),
           (14, "Mode only (82808584)", "Nur Modus (82808584)"),
           (15, "Set and mode only (82818586)", "Nur Setzen und Modus (82818586)")]

# Manufacturer enumerations of the converter.
SYSTEM_STATE = [(0, "Start-up", "Anlauf"), (1, "Zero adjustment", "Nullpunktabgleich"),
                (2, "Density calibration", "Dichtekalibrierung"), (3, "Measuring", "Messbetrieb"),
                (4, "Error", "Fehler")]
DENSITY_UNIT_CODES = [(16, "g/cm³", "g/cm³"), (17, "kg/m³", "kg/m³"), (18, "kg/L", "kg/L"),
                      (19, "lb/ft³", "lb/ft³"), (20, "lb/gal", "lb/gal")]
DENSITY_TYPE = [(0, "Air", "Luft"), (1, "Water", "Wasser"), (2, "Product", "Produkt")]
POINT2_CAL = [(0, "Not calibrated", "Nicht kalibriert"), (1, "Calibrated", "Kalibriert")]
ADD_TOTAL = [(0, "None", "Keine"), (1, "Volume", "Volumen"), (2, "Solute mass", "Masse gelöster Stoff")]
FLOW_MODE = [(0, "Forward only", "Nur vorwärts"), (1, "Reverse only", "Nur rückwärts"),
             (2, "Forward, reverse shown negative", "Vorwärts, rückwärts negativ angezeigt"),
             (3, "Both directions", "Beide Richtungen")]
COUNTER_RESET = [(0, "Locked", "Gesperrt"), (1, "Reset totals now", "Zähler jetzt zurücksetzen"),
                 (2, "Reset allowed", "Rücksetzen erlaubt")]
MATERIAL = [(0, "Titanium", "Titan"), (1, "Stainless steel", "Edelstahl"),
            (2, "Hastelloy", "Hastelloy"), (3, "Tantalum", "Tantal")]
PROC_CTL_FUNCTION = [(0, "Off", "Aus"), (1, "Density", "Dichte"), (2, "Temperature", "Temperatur"),
                     (3, "Mass flow", "Massedurchfluss")]
PROC_CTL_CONDITION = [(0, "Empty tube", "Leeres Rohr"), (1, "Outside the limits", "Außerhalb der Grenzen"),
                      (2, "Inside the limits", "Innerhalb der Grenzen")]
CONC_FUNCTION = [(0, "Off", "Aus"), (1, "Mass concentration", "Massekonzentration"),
                 (2, "Volume concentration", "Volumenkonzentration"), (3, "Degrees Baumé", "Grad Baumé")]
TRANSDUCER_TYPE = [(0, "Twin straight tube", "Zwei gerade Rohre"), (1, "Single straight tube", "Ein gerades Rohr"),
                   (2, "Bent tube", "Gebogenes Rohr")]
TRANSDUCER_SIZE = [(i, "DN %d" % dn, "DN %d" % dn) for i, dn in enumerate([10, 15, 25, 40, 50, 80, 100, 150])]
CONC_TYPE = [(0, "Off", "Aus"), (1, "Sugar (°Brix)", "Zucker (°Brix)"), (2, "Alcohol", "Alkohol"),
             (3, "Sodium hydroxide", "Natronlauge"), (4, "Customer specific", "Kundenspezifisch")]
CONC_COEF_1 = [(0, "Linear", "Linear"), (1, "Quadratic", "Quadratisch"), (2, "Cubic", "Kubisch")]
CONC_COEF_5 = [(0, "Density", "Dichte"), (1, "Density and temperature", "Dichte und Temperatur")]
DENSITY_MODE = [(0, "Actual density", "Betriebsdichte"), (1, "Fixed density", "Feste Dichte"),
                (2, "Referred density", "Normdichte")]
RESETS = [(0, "Instrument reset", "Gerät rücksetzen"), (1, "Reset totalizers", "Zähler zurücksetzen"),
          (2, "Acknowledge errors", "Fehler quittieren"), (3, "Restart the converter", "Umformer neu starten")]
CHANGE_STATE = [(0, "No change", "Keine Änderung"), (1, "Changed locally", "Vor Ort geändert"),
                (2, "Changed by the bus", "Über den Bus geändert"), (3, "Unknown", "Unbekannt")]
CAL_TYPE = [(0, "No calibration", "Keine Kalibrierung"), (1, "One-point calibration", "Einpunktkalibrierung"),
            (2, "Two-point calibration", "Zweipunktkalibrierung")]
PRODUCT_TYPE = [(0, "Air", "Luft"), (1, "Water", "Wasser"), (2, "Product", "Produkt")]
CAL_STATUS = [(0, "Idle", "Bereit"), (1, "Calibration running", "Kalibrierung läuft"),
              (2, "Calibration successful", "Kalibrierung erfolgreich"),
              (3, "Calibration failed", "Kalibrierung fehlgeschlagen")]
CONVERTER_STATUS = [("none", "No converter error", "Kein Umformerfehler"),
                    (0, "Sensor signal A missing", "Sensorsignal A fehlt"),
                    (1, "Sensor signal B missing", "Sensorsignal B fehlt"),
                    (2, "Drive at its limit", "Erregung an der Grenze"),
                    (3, "Temperature sensor fault", "Temperaturfühler defekt"),
                    (4, "Strain gauge fault", "Dehnungsmessstreifen defekt"),
                    (5, "Tube partly filled", "Rohr teilgefüllt"),
                    (6, "Flow above the range", "Durchfluss über dem Messbereich"),
                    (7, "Density out of range", "Dichte außerhalb des Bereichs"),
                    (8, "Zero adjustment failed", "Nullpunktabgleich fehlgeschlagen"),
                    (9, "Parameter memory error", "Fehler im Parameterspeicher"),
                    (10, "Current output at its limit", "Stromausgang an der Grenze"),
                    (11, "Totalizer overflow", "Zählerüberlauf")]
ACCESS_RIGHTS = [("none", "Operator", "Bediener"), (0, "Service", "Service"), (1, "Supervisor", "Supervisor")]

# Unit lists by quantity: codes of the unit table.
U_MASS_FLOW = [1318, 1319, 1320, 1321, 1322, 1323, 1324, 1325, 1326, 1327, 1328, 1329,
               1330, 1331, 1332, 1333, 1334, 1335, 1336, 1337]
U_VOLUME_FLOW = [1347, 1348, 1349, 1350, 1351, 1352, 1353, 1354, 1356, 1357, 1358, 1359,
                 1362, 1363, 1364, 1365, 1367, 1368, 1369, 1371, 1372, 1373, 1374, 1511, 1512, 1563]
U_DENSITY = [1097, 1100, 1103, 1104, 1105, 1107, 1108, 1113, 1114]
U_TEMPERATURE = [1000, 1001, 1002, 1003]
U_MASS = [1088, 1089, 1092, 1094, 1095, 1096]
U_VOLUME = [1034, 1038, 1041, 1043, 1048, 1049, 1050, 1051, 1517]
U_LENGTH_SMALL = [1013, 1019]
U_TIME_SMALL = [1054, 1056, 1057]
U_PERCENT = [1342, 1343, 1344]
U_VELOCITY = [1061, 1062, 1067]
# Every unit an analog input can show; 1995 is the block's own unit text.
U_AI_OUT = (U_MASS_FLOW + U_VOLUME_FLOW + U_DENSITY + U_TEMPERATURE + U_MASS + U_VOLUME
            + [1342, 1343, 1344, 1562, 1111, 1061, 1062, 1067, 1077, 1281, 1211, 1995])
