"""The parameter entries: one per lookup key of the model (block numbers other than the
physical block's replaced by "i")."""

from blocks import ALARMS, VIEW_HEAD, alarm_record, block_head, block_index, status_members, view_record
import lists as L

PB = "PHYS/"
TB = "TRANS/i/FlowCori/"
AI = "FUNC/i/AI/"
TOT = "FUNC/i/TOT/"


def build(P, lookup):
    locals_(P)
    device_directory(P)
    physical_block(P)
    physical_block_manu(P)
    transducer_block(P, lookup)
    transducer_block_manu(P, lookup)
    analog_input(P, lookup)
    totalizer(P, lookup)


def locals_(P):
    P("~/Tag", "l", ("Device tag", "Tag of the device; the DTM keeps it equal to the physical block's tag."),
      ("Messstellenbezeichnung", "Bezeichnung des Geräts; der DTM hält sie gleich der Bezeichnung im Geräteblock."))
    P("~/Address", "l", ("Bus address", "PROFIBUS address of the device (0 to 126)."),
      ("Busadresse", "PROFIBUS-Adresse des Geräts (0 bis 126)."))
    P("~/NewAddress", "l", ("New bus address", "Address the device is to get (0 to 126)."),
      ("Neue Busadresse", "Adresse, die das Gerät erhalten soll (0 bis 126)."))
    P("InvokeId_ctl_TR_Monitor", "l", ("Transaction monitor", "Identifier of the open transaction monitor page."),
      ("Transaktionsmonitor", "Kennung der geöffneten Seite des Transaktionsmonitors."))
    P("IsMethodRunning", "l", ("Method running", "Whether a method analysis is running."),
      ("Methode läuft", "Ob gerade eine Methodenanalyse läuft."), vl=L.NO_YES)
    P("Is95_98_Or_Me", "l", ("Single-window system", "Whether only one page may be open at a time."),
      ("Einzelfenstersystem", "Ob nur eine Seite gleichzeitig geöffnet sein darf."), vl=L.NO_YES)
    P("VersionNr", "l", ("DTM version", "Version of this DTM (major.minor.revision)."),
      ("DTM-Version", "Version dieses DTM (Haupt.Neben.Revision)."))
    P("~/BusMasterConfigurationPart", "l",
      ("Slave parameter set", "Parameter data and configuration of the device for the bus master."),
      ("Slave-Parametersatz", "Parameterdaten und Konfiguration des Geräts für den Busmaster."))
    P("~/DataStatus", "l", ("Data set state", "Whether the data set is saved, equal to the device, changed or mixed."),
      ("Zustand des Datensatzes", "Ob der Datensatz gespeichert, gleich dem Gerät, geändert oder gemischt ist."),
      vl=L.DATA_STATUS, icons=L.DATA_STATUS_ICONS)
    for n in range(1, 9):
        P("SlaveBusParamSet_FB%d" % n, "l",
          ("Module of position %d" % n, "Cyclic data module configured for function block position %d." % n),
          ("Modul Position %d" % n, "Für Funktionsblockposition %d konfiguriertes Modul der zyklischen Daten." % n),
          vl=L.MODULES)
        P("~/BLOCK/%d" % n, "l", ("Kind of block %d" % n, "Whether function block %d is an analog input or a totalizer." % n),
          ("Art von Block %d" % n, "Ob Funktionsblock %d ein Analogeingang oder ein Summenzähler ist." % n))
    P("SlaveBusParamSet_WholeString", "l",
      ("Slave parameter set (hex)", "The whole slave parameter set as hexadecimal text."),
      ("Slave-Parametersatz (hex)", "Der ganze Slave-Parametersatz als Hexadezimaltext."))
    P("~/ZERO_POINT_ADJUST", "l", ("Zero point adjustment", "State of the zero point adjustment started from this DTM."),
      ("Nullpunktabgleich", "Zustand des von diesem DTM gestarteten Nullpunktabgleichs."), vl=L.LOCAL_ZERO_ADJUST)


def device_directory(P):
    d = "DEVICE_DIR/"
    rows = [
        ("Header/", "Directory header", "Verzeichniskopf", "Header of the device's block directory.", "Kopf des Blockverzeichnisses des Geräts."),
        ("Header/Dir_ID", "Directory id", "Verzeichniskennung", "Identifier of the directory.", "Kennung des Verzeichnisses."),
        ("Header/Dir_Rev_No", "Directory revision", "Verzeichnisrevision", "Revision number of the directory.", "Revisionsnummer des Verzeichnisses."),
        ("Header/No_Dir_Obj", "Directory objects", "Verzeichnisobjekte", "Number of directory objects.", "Anzahl der Verzeichnisobjekte."),
        ("Header/No_Dir_Entries", "Directory entries", "Verzeichniseinträge", "Number of directory entries.", "Anzahl der Verzeichniseinträge."),
        ("Header/First_Comp_List_Dir_Entry", "First list entry", "Erster Listeneintrag", "Number of the first composite list entry.", "Nummer des ersten Listeneintrags."),
        ("Header/No_Comp_List_Dir_Entry", "List entries", "Listeneinträge", "Number of composite list entries (block kinds).", "Anzahl der Listeneinträge (Blockarten)."),
        ("Comp_List_Dir_Entries/", "Block list", "Blockliste", "Where the entries of each block kind start and how many blocks there are.", "Wo die Einträge jeder Blockart beginnen und wie viele Blöcke es gibt."),
        ("Comp_List_Dir_Entries/PB_Comp_Entry", "Physical block entry", "Eintrag Geräteblock", "Directory object of the physical block entries.", "Verzeichnisobjekt der Einträge des Geräteblocks."),
        ("Comp_List_Dir_Entries/PB_Comp_Entry2", "Physical block offset", "Versatz Geräteblock", "First entry of the physical block within its object.", "Erster Eintrag des Geräteblocks in seinem Objekt."),
        ("Comp_List_Dir_Entries/Number_PB", "Number of physical blocks", "Anzahl Geräteblöcke", "Number of physical blocks of the device.", "Anzahl der Geräteblöcke des Geräts."),
        ("Comp_List_Dir_Entries/TB_Comp_Entry", "Transducer block entry", "Eintrag Transducer-Blöcke", "Directory object of the transducer block entries.", "Verzeichnisobjekt der Einträge der Transducer-Blöcke."),
        ("Comp_List_Dir_Entries/TB_Comp_Entry2", "Transducer block offset", "Versatz Transducer-Blöcke", "First entry of the transducer blocks within their object.", "Erster Eintrag der Transducer-Blöcke in ihrem Objekt."),
        ("Comp_List_Dir_Entries/Number_TB", "Number of transducer blocks", "Anzahl Transducer-Blöcke", "Number of transducer blocks of the device.", "Anzahl der Transducer-Blöcke des Geräts."),
        ("Comp_List_Dir_Entries/FB_Comp_Entry", "Function block entry", "Eintrag Funktionsblöcke", "Directory object of the function block entries.", "Verzeichnisobjekt der Einträge der Funktionsblöcke."),
        ("Comp_List_Dir_Entries/FB_Comp_Entry2", "Function block offset", "Versatz Funktionsblöcke", "First entry of the function blocks within their object.", "Erster Eintrag der Funktionsblöcke in ihrem Objekt."),
        ("Comp_List_Dir_Entries/Number_FB", "Number of function blocks", "Anzahl Funktionsblöcke", "Number of function blocks of the device.", "Anzahl der Funktionsblöcke des Geräts."),
        ("Comp_List_Dir_Entries/PB_slot_index", "Physical block address", "Adresse Geräteblock", "Slot (high byte) and index (low byte) of the physical block.", "Slot (oberes Byte) und Index (unteres Byte) des Geräteblocks."),
        ("Comp_List_Dir_Entries/TB_slot_index", "Transducer block address", "Adresse Transducer-Block", "Slot (high byte) and index (low byte) of the transducer block.", "Slot (oberes Byte) und Index (unteres Byte) des Transducer-Blocks."),
        ("Composite_Diectory_Entries", "Block entries", "Blockeinträge", "Slot and index of every block, four bytes each.", "Slot und Index jedes Blocks, je vier Bytes."),
        ("Composite_Diectory_Entries_continue", "Block entries (continued)", "Blockeinträge (Fortsetzung)", "Further block entries of the directory.", "Weitere Blockeinträge des Verzeichnisses."),
    ]
    for path, len_, lde, den, dde in rows:
        P(d + path, "x", (len_, den), (lde, dde))
    for i in range(1, 9):
        P(d + "Comp_List_Dir_Entries/Slot_index_FB%d" % i, "x",
          ("Function block %d address" % i, "Slot (high byte) and index (low byte) of function block %d." % i),
          ("Adresse Funktionsblock %d" % i, "Slot (oberes Byte) und Index (unteres Byte) von Funktionsblock %d." % i))


def physical_block(P):
    block_head(P, PB, "PB", "physical block", "Geräteblocks", False)
    P(PB + "SOFTWARE_REVISION", "r", ("Software revision", "Revision of the device software."),
      ("Softwarerevision", "Revision der Gerätesoftware."))
    P(PB + "HARDWARE_REVISION", "r", ("Hardware revision", "Revision of the device hardware."),
      ("Hardwarerevision", "Revision der Gerätehardware."))
    P(PB + "DEVICE_MAN_ID", "r", ("Manufacturer id", "PROFIBUS identification number of the manufacturer."),
      ("Herstellerkennung", "PROFIBUS-Kennnummer des Herstellers."))
    P(PB + "DEVICE_ID", "r", ("Device id", "Type designation of the device."), ("Gerätekennung", "Typbezeichnung des Geräts."))
    P(PB + "DEVICE_SER_NUM", "r", ("Serial number", "Serial number of the device."), ("Seriennummer", "Seriennummer des Geräts."))
    P(PB + "DIAGNOSIS", "d", ("Diagnosis", "Diagnosis of the device as the profile defines it."),
      ("Diagnose", "Diagnose des Geräts nach dem Profil."), vl=L.DIAGNOSIS)
    P(PB + "DIAGNOSIS_EXTENSION", "d", ("Diagnosis extension", "Further, manufacturer-specific diagnosis of the device."),
      ("Diagnoseerweiterung", "Weitere, herstellerspezifische Diagnose des Geräts."))
    P(PB + "DIAGNOSIS_MASK", "r", ("Diagnosis mask", "Diagnosis bits that the device supports."),
      ("Diagnosemaske", "Diagnosebits, die das Gerät unterstützt."), vl=L.DIAGNOSIS)
    P(PB + "DIAGNOSIS_MASK_EXTENSION", "r", ("Diagnosis extension mask", "Bits of the diagnosis extension that the device supports."),
      ("Maske Diagnoseerweiterung", "Bits der Diagnoseerweiterung, die das Gerät unterstützt."))
    P(PB + "DEVICE_CERTIFICATION", "r", ("Certification", "Certificates of the device, for example for hazardous areas."),
      ("Zertifizierung", "Zertifikate des Geräts, zum Beispiel für explosionsgefährdete Bereiche."))
    P(PB + "WRITE_LOCKING", "s", ("Write locking", "Locks or unlocks writing of all parameters over the bus."),
      ("Schreibsperre", "Sperrt oder erlaubt das Schreiben aller Parameter über den Bus."), vl=L.WRITE_LOCKING)
    P(PB + "FACTORY_RESET", "c", ("Reset", "Resets the device to its factory defaults, restarts it or resets its bus address."),
      ("Rücksetzen", "Setzt das Gerät auf Werkseinstellungen zurück, startet es neu oder setzt die Busadresse zurück."),
      vl=L.FACTORY_RESET)
    P(PB + "DESCRIPTOR", "s", ("Descriptor", "Free text describing the device, up to 32 characters."),
      ("Beschreibung", "Freier Text zur Beschreibung des Geräts, bis zu 32 Zeichen."))
    P(PB + "DEVICE_MESSAGE", "s", ("Device message", "Free message stored in the device, up to 32 characters."),
      ("Gerätemeldung", "Freie, im Gerät gespeicherte Meldung, bis zu 32 Zeichen."))
    P(PB + "DEVICE_INSTAL_DATE", "s", ("Installation date", "Date of installation, as free text of up to 16 characters."),
      ("Installationsdatum", "Installationsdatum als freier Text mit bis zu 16 Zeichen."))
    P(PB + "LOCAL_OP_ENA", "l", ("Local operation", "Whether the device may be operated on site."),
      ("Vor-Ort-Bedienung", "Ob das Gerät vor Ort bedient werden darf."), vl=L.OFF_ON)
    P(PB + "IDENT_NUMBER_SELECTOR", "s",
      ("Ident number", "Ident number for cyclic data exchange; it decides whether 4 or 8 function blocks are used."),
      ("Identnummer", "Identnummer für den zyklischen Datenaustausch; sie bestimmt, ob 4 oder 8 Funktionsblöcke genutzt werden."),
      vl=L.IDENT_SELECTOR)
    P(PB + "HW_WRITE_PROTECTION", "l", ("Hardware write protection", "State of the write protection switch of the device."),
      ("Hardware-Schreibschutz", "Stellung des Schreibschutzschalters des Geräts."), vl=L.HW_PROTECT)


def physical_block_manu(P):
    m = PB + "MANU/"
    P(m + "DIAGNOSIS_EXTENSION/Diagnosis_Extension_Qdv", "m",
      ("Converter diagnosis", "Manufacturer part of the diagnosis extension (first four bytes)."),
      ("Umformerdiagnose", "Herstellerteil der Diagnoseerweiterung (erste vier Bytes)."), vl=L.CONVERTER_STATUS)
    P(m + "DIAGNOSIS_EXTENSION/Diagnosis_Extension_Profibus", "m",
      ("Interface diagnosis", "PROFIBUS part of the diagnosis extension (last two bytes)."),
      ("Schnittstellendiagnose", "PROFIBUS-Teil der Diagnoseerweiterung (letzte zwei Bytes)."),
      vl=[("none", "No interface error", "Kein Schnittstellenfehler"),
          (0, "Interface memory error", "Speicherfehler der Schnittstelle"),
          (1, "No connection to the converter", "Keine Verbindung zum Umformer"),
          (2, "Configuration rejected", "Konfiguration abgelehnt")])
    P(m + "SERVICE_PASSWORD", "c", ("Service code", "Service code of nine characters that unlocks the service functions."),
      ("Servicecode", "Servicecode aus neun Zeichen, der die Servicefunktionen freischaltet."))
    P(m + "_supervisor_password_active", "r", ("Supervisor password active", "Whether the supervisor password is in force."),
      ("Supervisor-Passwort aktiv", "Ob das Supervisor-Passwort gilt."), vl=L.NO_YES)
    P(m + "_supervisor_password", "r", ("Supervisor password", "Password of the supervisor level of the converter."),
      ("Supervisor-Passwort", "Passwort der Supervisor-Ebene des Umformers."))
    P(m + "ACCESS_RIGHTS", "d", ("Access rights", "Access level that is unlocked in the device."),
      ("Zugriffsrechte", "Im Gerät freigeschaltete Zugriffsebene."), vl=L.ACCESS_RIGHTS)
    P(m + "OPERATION_HOUR/", "n", ("Operating hours", "Operating time counter of the device."),
      ("Betriebsstunden", "Betriebszeitzähler des Geräts."))
    P(m + "OPERATION_HOUR/milliseconds", "m", ("Operating time of day", "Part of the operating time below one day, in ms."),
      ("Betriebszeit des Tages", "Teil der Betriebszeit unter einem Tag, in ms."))
    P(m + "OPERATION_HOUR/days", "m", ("Operating days", "Whole days of operating time."),
      ("Betriebstage", "Ganze Tage der Betriebszeit."))
    P(m + "VELMAR_IDENTNUMBER", "r", ("Manufacturer ident number", "Article number of the device."),
      ("Hersteller-Identnummer", "Artikelnummer des Geräts."))
    P(m + "EEPROM_WRITE_CYCLES", "d", ("EEPROM write cycles", "Number of write cycles of the parameter memory."),
      ("EEPROM-Schreibzyklen", "Anzahl der Schreibzyklen des Parameterspeichers."))
    P(m + "DIAG_INTERNAL", "d", ("Internal diagnosis", "Internal diagnosis data for the service."),
      ("Interne Diagnose", "Interne Diagnosedaten für den Service."))
    P(m + "_version", "r", ("Version", "Main version of the converter software."), ("Version", "Hauptversion der Umformersoftware."))
    P(m + "_sub_version", "r", ("Sub version", "Sub version of the converter software."), ("Unterversion", "Unterversion der Umformersoftware."))
    P(m + "_MfrsID", "r", ("Manufacturer code", "Manufacturer code stored in the converter."),
      ("Herstellercode", "Im Umformer gespeicherter Herstellercode."))
    for key, en, de in [("_system_serial_number", "System serial number", "Seriennummer System"),
                        ("_front_end_serial_number", "Front end serial number", "Seriennummer Frontend"),
                        ("_backend_serial_number", "Back end serial number", "Seriennummer Backend"),
                        ("_meter_serial_number", "Meter serial number", "Seriennummer Messaufnehmer")]:
        P(m + key, "r", (en, en + " (0 to 16777215)."), (de, de + " (0 bis 16777215)."))
    c = m + "_current_output/"
    P(c, "n", ("Current output", "Settings of the current output."), ("Stromausgang", "Einstellungen des Stromausgangs."))
    P(c + "_current_range", "m", ("Current range", "Range of the current output."), ("Strombereich", "Bereich des Stromausgangs."))
    P(c + "_current_function", "m", ("Current function", "Measured value the current output shows."),
      ("Stromfunktion", "Messwert, den der Stromausgang ausgibt."))
    P(c + "_current_max", "m", ("Current output maximum", "Value at the upper end of the current range."),
      ("Maximum Stromausgang", "Wert am oberen Ende des Strombereichs."))
    P(c + "_current_min", "m", ("Current output minimum", "Value at the lower end of the current range."),
      ("Minimum Stromausgang", "Wert am unteren Ende des Strombereichs."))
    P(c + "_current_output_unit", "m", ("Current output unit", "Unit of the current output's range values."),
      ("Einheit Stromausgang", "Einheit der Bereichswerte des Stromausgangs."))
    P(m + "_cal_5mA", "r", ("Calibration 5 mA", "Calibration value of the current output at 5 mA."),
      ("Kalibrierung 5 mA", "Kalibrierwert des Stromausgangs bei 5 mA."))
    P(m + "_cal_18mA", "r", ("Calibration 18 mA", "Calibration value of the current output at 18 mA."),
      ("Kalibrierung 18 mA", "Kalibrierwert des Stromausgangs bei 18 mA."))
    t = m + "_current_test_mode/"
    P(t, "n", ("Current test mode", "Test of the current output with a fixed value."),
      ("Stromtestmodus", "Test des Stromausgangs mit einem festen Wert."))
    P(t + "_control_mode", "m", ("Test control", "Whether the current output is in test mode."),
      ("Teststeuerung", "Ob der Stromausgang im Testmodus ist."))
    P(t + "_current_value", "m", ("Test current", "Current output in test mode."), ("Teststrom", "Ausgegebener Strom im Testmodus."))
    P(m + "_language", "r", ("Display language", "Language of the local display."), ("Anzeigesprache", "Sprache der Vor-Ort-Anzeige."))
    P(m + "_auto_switch_display", "r", ("Display switching", "Automatic switching of the display pages."),
      ("Anzeigewechsel", "Automatisches Umschalten der Anzeigeseiten."))
    P(m + "_solute_total_disp_unit", "r", ("Display unit solute total", "Unit of the solute total on the local display."),
      ("Anzeigeeinheit Summe gelöster Stoff", "Einheit der Summe des gelösten Stoffs auf der Anzeige."))
    P(m + "_solute_total_disp_format", "r", ("Display format solute total", "Decimal places of the solute total on the display (0 to 7)."),
      ("Anzeigeformat Summe gelöster Stoff", "Nachkommastellen der Summe des gelösten Stoffs auf der Anzeige (0 bis 7)."))
    d = m + "_display/"
    P(d, "n", ("Local display", "Units and formats of the local display."), ("Vor-Ort-Anzeige", "Einheiten und Formate der Vor-Ort-Anzeige."))
    for q, en, de in [("mass_flow", "mass flow", "Massedurchfluss"), ("density", "density", "Dichte"),
                      ("mass_total", "mass total", "Massesumme"), ("vol_total", "volume total", "Volumensumme"),
                      ("vol_flow", "volume flow", "Volumendurchfluss"), ("solute_flow", "solute flow", "Durchfluss gelöster Stoff")]:
        P(d + q + "_unit", "m", ("Display unit " + en, "Unit of the %s on the local display." % en),
          ("Anzeigeeinheit " + de, "Einheit für %s auf der Vor-Ort-Anzeige." % de))
        P(d + q + "_format", "m", ("Display format " + en, "Decimal places of the %s on the local display." % en),
          ("Anzeigeformat " + de, "Nachkommastellen für %s auf der Vor-Ort-Anzeige." % de))
    for q, en, de in [("perc_mass", "mass percentage", "Masseanteil"), ("perc_vol", "volume percentage", "Volumenanteil"),
                      ("temperature", "temperature", "Temperatur"), ("velocity", "velocity", "Geschwindigkeit")]:
        P(d + q + "_unit", "m", ("Display unit " + en, "Unit of the %s on the local display." % en),
          ("Anzeigeeinheit " + de, "Einheit für %s auf der Vor-Ort-Anzeige." % de))
    P(PB + "CHANNEL", "l", ("Channel", "Not used in the physical block."), ("Kanal", "Im Geräteblock nicht verwendet."))
    P(PB + "OPERATION_TIME", "l", ("Operating time", "Operating time as days;hours:minutes:seconds."),
      ("Betriebszeit", "Betriebszeit als Tage;Stunden:Minuten:Sekunden."))


# Measured values of the transducer block: name, English, German, unit list of its unit parameter.
TB_VALUES = [("VOLUME_FLOW", "Volume flow", "Volumendurchfluss", L.U_VOLUME_FLOW),
             ("MASS_FLOW", "Mass flow", "Massedurchfluss", L.U_MASS_FLOW),
             ("DENSITY", "Density", "Dichte", L.U_DENSITY),
             ("TEMPERATURE", "Temperature", "Temperatur", L.U_TEMPERATURE)]
MANU_VALUES = [("VOLUME_CONCENTRATION", "Volume concentration", "Volumenkonzentration", [1562, 1344]),
               ("MASS_CONCENTRATION", "Mass concentration", "Massekonzentration", [1343, 1557]),
               ("DEG_BAUME", "Degrees Baumé", "Grad Baumé", [1111, 1112]),
               ("SOLUTE_FLOW", "Solute flow", "Durchfluss gelöster Stoff", L.U_MASS_FLOW),
               ("VELOCITY", "Velocity", "Strömungsgeschwindigkeit", L.U_VELOCITY),
               ("SENS_FREQUENCY", "Sensor frequency", "Sensorfrequenz", [1077]),
               ("DRIVE_ENERGY", "Drive energy", "Erregerenergie", [1342]),
               ("SENSOR_AVERAGE", "Sensor average", "Sensormittelwert", [1342]),
               ("SENSOR_DEVIAT", "Sensor deviation", "Sensorabweichung", [1342]),
               ("STRAIN_GAUGE_MT", "Strain gauge measuring tube", "Dehnungsmessstreifen Messrohr", [1281]),
               ("STRAIN_GAUGE_IC", "Strain gauge inner cylinder", "Dehnungsmessstreifen Innenzylinder", [1281]),
               ("CURRENT", "Current", "Strom", [1211]),
               ("MASS", "Mass", "Masse", L.U_MASS),
               ("VOLUME", "Volume", "Volumen", L.U_VOLUME),
               ("SOLUTE", "Solute", "Gelöster Stoff", L.U_MASS)]


def measured_value(P, base, en, de, units, writable_units):
    """A measured value record with its status, unit and limits."""
    low_en, low_de = en[0].lower() + en[1:], de
    P(base + "/", "n", (en, "%s with its status." % en), (de, "%s mit Status." % de))
    P(base + "/Value", "d", (en, "Measured %s." % low_en), (de, "Gemessener Wert: %s." % de))
    P(base + "/Status", "d", (en + " status", "Quality of the measured %s." % low_en),
      ("Status " + de, "Qualität des Messwerts: %s." % de), vl=L.QUALITY)
    P(base + "_UNITS", "s" if writable_units else "r", ("Unit " + low_en, "Unit of the %s, its limits and the blocks that read it." % low_en),
      ("Einheit " + de, "Einheit für %s, deren Grenzen und die Blöcke, die den Wert lesen." % de), units=units)
    P(base + "_LO_LIMIT", "r", ("Lower limit " + low_en, "Lowest %s the sensor can measure." % low_en),
      ("Untere Grenze " + de, "Kleinster messbarer Wert: %s." % de))
    P(base + "_HI_LIMIT", "r", ("Upper limit " + low_en, "Highest %s the sensor can measure." % low_en),
      ("Obere Grenze " + de, "Größter messbarer Wert: %s." % de))


def transducer_block(P, lookup):
    block_index(P, TB, "transducer block", "Transducer-Blocks")
    block_head(P, TB, "TB", "transducer block", "Transducer-Blocks", False)
    P(TB + "CALIBR_FACTOR", "r", ("Calibration factor", "Calibration factor of the sensor."),
      ("Kalibrierfaktor", "Kalibrierfaktor des Messaufnehmers."))
    P(TB + "LOW_FLOW_CUTOFF", "r", ("Low flow cut-off", "Flow below which the output shows zero."),
      ("Schleichmengenunterdrückung", "Durchfluss, unter dem der Ausgang null zeigt."))
    P(TB + "MEASUREMENT_MODE", "r", ("Measurement mode", "Whether flow is measured in one or both directions."),
      ("Messmodus", "Ob der Durchfluss in einer oder beiden Richtungen gemessen wird."), vl=L.MEASUREMENT_MODE)
    P(TB + "FLOW_DIRECTION", "w", ("Flow direction", "Direction of flow that counts as positive."),
      ("Durchflussrichtung", "Durchflussrichtung, die als positiv gilt."), vl=L.FLOW_DIRECTION)
    P(TB + "ZERO_POINT", "r", ("Zero point", "Zero point found by the last adjustment."),
      ("Nullpunkt", "Beim letzten Abgleich ermittelter Nullpunkt."))
    P(TB + "ZERO_POINT_ADJUST", "c", ("Zero point adjustment", "Starts the zero point adjustment; the tube must be full and the flow stopped."),
      ("Nullpunktabgleich", "Startet den Nullpunktabgleich; das Rohr muss gefüllt und der Durchfluss gestoppt sein."),
      vl=L.ZERO_ADJUST)
    P(TB + "ZERO_POINT_UNIT", "r", ("Zero point unit", "Unit of the zero point."), ("Einheit Nullpunkt", "Einheit des Nullpunkts."),
      units=L.U_TIME_SMALL)
    P(TB + "NOMINAL_SIZE", "r", ("Nominal size", "Nominal size of the sensor."), ("Nennweite", "Nennweite des Messaufnehmers."))
    P(TB + "NOMINAL_SIZE_UNITS", "r", ("Unit nominal size", "Unit of the nominal size."), ("Einheit Nennweite", "Einheit der Nennweite."),
      units=L.U_LENGTH_SMALL)
    for name, en, de, units in TB_VALUES:
        measured_value(P, TB + name, en, de, units, True)
    view_record(P, TB + "MANU/VIEW1/", VIEW_HEAD + [
        ("MASS_FLOW_Value", "MASS_FLOW/Value"), ("MASS_FLOW_Status", "MASS_FLOW/Status"),
        ("DENSITY_Value", "DENSITY/Value"), ("DENSITY_Status", "DENSITY/Status"),
        ("TEMPERATURE_Value", "TEMPERATURE/Value"), ("TEMPERATURE_Status", "TEMPERATURE/Status")],
        lambda s: lookup(TB + s))
    P(TB + "CHANNEL", "l", ("Channel", "Not used in the transducer block."), ("Kanal", "Im Transducer-Block nicht verwendet."))
    # The element carries no block number, so its name is looked up as it stands.
    P("TRANS/1/FlowCori/CHANNEL", "l", ("Channel", "Not used in the transducer block."),
      ("Kanal", "Im Transducer-Block nicht verwendet."))


# Service and concentration parameters of the converter: name, access, English label and
# description, German label and description, value list.
TB_MANU = [
    ("_mass_flow_rate_LPF", "d", "Mass flow (filtered)", "Mass flow after the converter's low-pass filter.", "Massedurchfluss (gefiltert)", "Massedurchfluss nach dem Tiefpassfilter des Umformers.", None),
    ("_solute_flow_rate", "d", "Solute flow rate", "Flow of the solute in the product.", "Durchfluss gelöster Stoff", "Durchfluss des gelösten Stoffs im Produkt.", None),
    ("_converter_status", "d", "Converter status", "Error and warning bits of the converter.", "Umformerstatus", "Fehler- und Warnbits des Umformers.", L.CONVERTER_STATUS),
    ("_system_state", "d", "System state", "Operating state of the converter.", "Systemzustand", "Betriebszustand des Umformers.", L.SYSTEM_STATE),
    ("_volume_flow", "d", "Volume flow (internal)", "Volume flow as the converter computes it.", "Volumendurchfluss (intern)", "Volumendurchfluss, wie der Umformer ihn berechnet.", None),
    ("_sensor_A", "d", "Sensor A amplitude", "Amplitude of pick-up sensor A.", "Amplitude Sensor A", "Amplitude des Aufnehmersensors A.", None),
    ("_sensor_B", "d", "Sensor B amplitude", "Amplitude of pick-up sensor B.", "Amplitude Sensor B", "Amplitude des Aufnehmersensors B.", None),
    ("_point_1_density", "r", "Density point 1", "Density of the first calibration point.", "Dichte Punkt 1", "Dichte des ersten Kalibrierpunkts.", None),
    ("_point_1_DFC", "r", "Density factor point 1", "Density calibration factor of the first point.", "Dichtefaktor Punkt 1", "Dichtekalibrierfaktor des ersten Punkts.", None),
    ("_point_1_temp_corr", "r", "Temperature correction point 1", "Temperature correction of the first calibration point.", "Temperaturkorrektur Punkt 1", "Temperaturkorrektur des ersten Kalibrierpunkts.", None),
    ("_point_1_density_unit", "r", "Density unit point 1", "Unit of the first calibration point's density.", "Dichteeinheit Punkt 1", "Einheit der Dichte des ersten Kalibrierpunkts.", L.DENSITY_UNIT_CODES),
    ("_point_1_density_type", "r", "Product point 1", "Product used for the first calibration point.", "Produkt Punkt 1", "Für den ersten Kalibrierpunkt verwendetes Produkt.", L.DENSITY_TYPE),
    ("_point_2_calibration", "r", "Calibration point 2", "Whether the second calibration point has been calibrated.", "Kalibrierpunkt 2", "Ob der zweite Kalibrierpunkt kalibriert ist.", L.POINT2_CAL),
    ("_CF2", "r", "Calibration factor CF2", "Sensor calibration factor CF2 (strain gauge).", "Kalibrierfaktor CF2", "Kalibrierfaktor CF2 des Aufnehmers (Dehnungsmessstreifen).", None),
    ("_CF3", "r", "Calibration factor CF3", "Sensor calibration factor CF3 (strain gauge).", "Kalibrierfaktor CF3", "Kalibrierfaktor CF3 des Aufnehmers (Dehnungsmessstreifen).", None),
    ("_CF4", "r", "Calibration factor CF4", "Sensor calibration factor CF4.", "Kalibrierfaktor CF4", "Kalibrierfaktor CF4 des Aufnehmers.", None),
    ("_CF6", "r", "Calibration factor CF6", "Sensor calibration factor CF6.", "Kalibrierfaktor CF6", "Kalibrierfaktor CF6 des Aufnehmers.", None),
    ("_CF7", "r", "Calibration factor CF7", "Sensor calibration factor CF7.", "Kalibrierfaktor CF7", "Kalibrierfaktor CF7 des Aufnehmers.", None),
    ("_CF8", "r", "Calibration factor CF8", "Sensor calibration factor CF8.", "Kalibrierfaktor CF8", "Kalibrierfaktor CF8 des Aufnehmers.", None),
    ("_CF9", "r", "Calibration factor CF9", "Sensor calibration factor CF9.", "Kalibrierfaktor CF9", "Kalibrierfaktor CF9 des Aufnehmers.", None),
    ("_CF5_Error", "r", "Calibration error CF5", "Calibration error of the sensor in percent.", "Kalibrierfehler CF5", "Kalibrierfehler des Aufnehmers in Prozent.", None),
    ("_meter_correction", "r", "Meter correction", "Correction of the measured flow in percent.", "Messkorrektur", "Korrektur des gemessenen Durchflusses in Prozent.", None),
    ("_zero_cal_duration", "r", "Zero adjustment duration", "Duration of the zero point adjustment (10 to 240 s).", "Dauer Nullpunktabgleich", "Dauer des Nullpunktabgleichs (10 bis 240 s).", None),
    ("_Internal_Cutoff", "r", "Internal cut-off", "Internal low flow cut-off: 0, 0.1 or 0.2 %.", "Interne Schleichmenge", "Interne Schleichmengenunterdrückung: 0, 0,1 oder 0,2 %.", None),
    ("_pipe_diameter", "r", "Pipe diameter", "Inner diameter of the pipe, used for the velocity.", "Rohrdurchmesser", "Innendurchmesser der Rohrleitung, für die Geschwindigkeit verwendet.", None),
    ("_additional_total_type", "r", "Additional totalizer", "Quantity the additional totalizer of the converter counts.", "Zusätzlicher Zähler", "Größe, die der zusätzliche Zähler des Umformers zählt.", L.ADD_TOTAL),
    ("_Instrument_tag_no", "w", "Instrument tag", "Tag of the converter, up to 10 characters.", "Gerätebezeichnung", "Bezeichnung des Umformers, bis zu 10 Zeichen.", None),
    ("_flow_mode", "w", "Flow mode", "Flow directions the converter measures and totalizes.", "Durchflussmodus", "Durchflussrichtungen, die der Umformer misst und summiert.", L.FLOW_MODE),
    ("_measurement_time_constant", "r", "Time constant", "Damping of the measured values (0.2 to 20 s).", "Zeitkonstante", "Dämpfung der Messwerte (0,2 bis 20 s).", None),
    ("_error_output_function", "r", "Error output function", "Function of the error output of the converter.", "Funktion Fehlerausgang", "Funktion des Fehlerausgangs des Umformers.", None),
    ("_operator_counter_reset", "w", "Totalizer reset by operator", "Whether the operator may reset the totalizers on site.", "Zählerrücksetzen durch Bediener", "Ob der Bediener die Zähler vor Ort zurücksetzen darf.", L.COUNTER_RESET),
    ("_tube_amplitude", "r", "Tube amplitude", "Set amplitude of the measuring tube vibration (1 to 98 %).", "Rohramplitude", "Sollamplitude der Messrohrschwingung (1 bis 98 %).", None),
    ("_material", "r", "Tube material", "Material of the measuring tube.", "Rohrwerkstoff", "Werkstoff des Messrohrs.", L.MATERIAL),
    ("_CF1", "r", "Calibration temperature CF1", "Temperature at which the sensor was calibrated.", "Kalibriertemperatur CF1", "Temperatur, bei der der Aufnehmer kalibriert wurde.", None),
    ("_zero_flow_offset", "r", "Zero flow offset", "Time offset of the sensor signals at zero flow.", "Nullpunktversatz", "Zeitversatz der Sensorsignale bei Nulldurchfluss.", None),
    ("_zero_flow_add_offset", "w", "Additional zero offset", "Flow added to the zero point as a correction.", "Zusätzlicher Nullpunktversatz", "Zum Nullpunkt addierter Korrekturdurchfluss.", None),
] + [("_CF%d" % n, "r", "Calibration factor CF%d" % n, "Sensor calibration factor CF%d." % n,
      "Kalibrierfaktor CF%d" % n, "Kalibrierfaktor CF%d des Aufnehmers." % n, None) for n in range(10, 21)] + [
    ("_concentration_coef_9", "r", "Concentration coefficient 9", "Coefficient 9 of the concentration curve.", "Konzentrationskoeffizient 9", "Koeffizient 9 der Konzentrationskurve.", None),
    ("_concentration_coef_10", "r", "Concentration coefficient 10", "Coefficient 10 of the concentration curve.", "Konzentrationskoeffizient 10", "Koeffizient 10 der Konzentrationskurve.", None),
    ("_concentration_coef_11", "r", "Concentration coefficient 11", "Coefficient 11 of the concentration curve.", "Konzentrationskoeffizient 11", "Koeffizient 11 der Konzentrationskurve.", None),
    ("_internal_proc_ctl_function", "r", "Process control function", "Quantity that the internal process control watches.", "Funktion Prozessüberwachung", "Größe, die die interne Prozessüberwachung beobachtet.", L.PROC_CTL_FUNCTION),
    ("_internal_proc_ctl_condition", "r", "Process control condition", "Condition that raises the process control alarm.", "Bedingung Prozessüberwachung", "Bedingung, die den Alarm der Prozessüberwachung auslöst.", L.PROC_CTL_CONDITION),
    ("_internal_proc_ctl_max", "r", "Process control maximum", "Upper density limit of the process control.", "Maximum Prozessüberwachung", "Obere Dichtegrenze der Prozessüberwachung.", None),
    ("_internal_proc_ctl_min", "r", "Process control minimum", "Lower density limit of the process control.", "Minimum Prozessüberwachung", "Untere Dichtegrenze der Prozessüberwachung.", None),
    ("_concentration_coef_12", "r", "Concentration coefficient 12", "Coefficient 12 of the concentration curve.", "Konzentrationskoeffizient 12", "Koeffizient 12 der Konzentrationskurve.", None),
    ("_conc_function", "r", "Concentration function", "Concentration value the converter computes.", "Konzentrationsfunktion", "Konzentrationswert, den der Umformer berechnet.", L.CONC_FUNCTION),
    ("_transducer_type", "r", "Sensor type", "Type of the connected sensor.", "Aufnehmertyp", "Typ des angeschlossenen Messaufnehmers.", L.TRANSDUCER_TYPE),
    ("_transducer_size", "r", "Sensor size", "Nominal size of the connected sensor.", "Aufnehmergröße", "Nennweite des angeschlossenen Messaufnehmers.", L.TRANSDUCER_SIZE),
    ("_point_2_density", "r", "Density point 2", "Density of the second calibration point.", "Dichte Punkt 2", "Dichte des zweiten Kalibrierpunkts.", None),
    ("_point_2_DFC", "r", "Density factor point 2", "Density calibration factor of the second point.", "Dichtefaktor Punkt 2", "Dichtekalibrierfaktor des zweiten Punkts.", None),
    ("_point_2_temp_corr", "r", "Temperature correction point 2", "Temperature correction of the second calibration point.", "Temperaturkorrektur Punkt 2", "Temperaturkorrektur des zweiten Kalibrierpunkts.", None),
    ("_point_2_density_unit", "r", "Density unit point 2", "Unit of the second calibration point's density.", "Dichteeinheit Punkt 2", "Einheit der Dichte des zweiten Kalibrierpunkts.", L.DENSITY_UNIT_CODES),
    ("_point_2_density_type", "r", "Product point 2", "Product used for the second calibration point.", "Produkt Punkt 2", "Für den zweiten Kalibrierpunkt verwendetes Produkt.", L.DENSITY_TYPE),
    ("_low_flow_threshold", "w", "Low flow threshold", "Flow below which the converter shows zero (0 to 10 %).", "Schleichmengengrenze", "Durchfluss, unter dem der Umformer null zeigt (0 bis 10 %).", None),
    ("_concentration_coef_5", "r", "Concentration basis", "Quantities the concentration curve is based on.", "Konzentrationsbasis", "Größen, auf denen die Konzentrationskurve beruht.", L.CONC_COEF_5),
    ("_concentration_type", "r", "Concentration type", "Product whose concentration is computed.", "Konzentrationsart", "Produkt, dessen Konzentration berechnet wird.", L.CONC_TYPE),
    ("_concentration_calib_slope", "r", "Concentration slope", "Slope correction of the concentration.", "Steigung Konzentration", "Steigungskorrektur der Konzentration.", None),
    ("_concentration_calib_offset", "r", "Concentration offset", "Offset correction of the concentration.", "Versatz Konzentration", "Versatzkorrektur der Konzentration.", None),
    ("_concentration_coef_1", "r", "Concentration curve", "Order of the concentration curve.", "Konzentrationskurve", "Ordnung der Konzentrationskurve.", L.CONC_COEF_1),
] + [("_concentration_coef_%d" % n, "r", "Concentration coefficient %d" % n, "Coefficient %d of the concentration curve." % n,
      "Konzentrationskoeffizient %d" % n, "Koeffizient %d der Konzentrationskurve." % n, None) for n in (2, 3, 4, 6, 7, 8)] + [
    ("_DensityMode", "r", "Density mode", "Density the converter uses for the volume.", "Dichtemodus", "Dichte, die der Umformer für das Volumen verwendet.", L.DENSITY_MODE),
    ("_RefTemp", "r", "Reference temperature", "Reference temperature of the referred density.", "Referenztemperatur", "Bezugstemperatur der Normdichte.", None),
    ("_FixedDensity", "r", "Fixed density", "Density used in the fixed density mode.", "Feste Dichte", "Im Modus feste Dichte verwendete Dichte.", None),
    ("_FixedDensitySlope", "r", "Fixed density slope", "Temperature coefficient of the fixed density.", "Steigung feste Dichte", "Temperaturkoeffizient der festen Dichte.", None),
    ("_resets", "c", "Converter reset", "Resets totalizers, acknowledges errors or restarts the converter.", "Umformer rücksetzen", "Setzt Zähler zurück, quittiert Fehler oder startet den Umformer neu.", L.RESETS),
    ("_change_state", "r", "Change state", "Whether the converter's settings were changed and how.", "Änderungszustand", "Ob und wie die Einstellungen des Umformers geändert wurden.", L.CHANGE_STATE),
    ("_density_cal_status", "r", "Density calibration state", "State of the last density calibration.", "Zustand Dichtekalibrierung", "Zustand der letzten Dichtekalibrierung.", L.CAL_STATUS),
]


def transducer_block_manu(P, lookup):
    m = TB + "MANU/"
    for name, en, de, units in MANU_VALUES:
        measured_value(P, m + name, en, de, units, name == "SOLUTE_FLOW")
    views = [("VIEW_M1", ["VOLUME_FLOW", "VOLUME_CONCENTRATION", "MASS_CONCENTRATION", "DEG_BAUME", "SOLUTE_FLOW", "VELOCITY"]),
             ("VIEW_M2", ["SENS_FREQUENCY", "DRIVE_ENERGY", "SENSOR_AVERAGE", "SENSOR_DEVIAT", "STRAIN_GAUGE_MT", "STRAIN_GAUGE_IC"]),
             ("VIEW_M3", ["CURRENT", "MASS", "VOLUME", "SOLUTE"])]
    for view, names in views:
        n = view[-1]
        P(m + view + "/", "n", ("Measured values %s" % n, "Value, status and unit of several measured values in one request."),
          ("Messwerte %s" % n, "Wert, Status und Einheit mehrerer Messwerte in einer Anfrage."))
        for x in names:
            src = TB + x if x == "VOLUME_FLOW" else m + x
            for member, part in (("_value", "/Value"), ("_status", "/Status"), ("_unit", "_UNITS")):
                e = lookup(src + part)
                P(m + view + "/" + x + member, "v", (e["en"][0], e["en"][1]), (e["de"][0], e["de"][1]),
                  vl=e.get("vl"))
    for name, acc, len_, den, lde, dde, vl in TB_MANU:
        P(m + name, acc, (len_, den), (lde, dde), vl=vl)
    c = m + "_density_calibration/"
    P(c, "n", ("Density calibration", "Starts a density calibration with the given product and density."),
      ("Dichtekalibrierung", "Startet eine Dichtekalibrierung mit dem angegebenen Produkt und der Dichte."))
    P(c + "_calibration_type", "m", ("Calibration type", "One- or two-point density calibration."),
      ("Kalibrierart", "Ein- oder Zweipunkt-Dichtekalibrierung."), vl=L.CAL_TYPE)
    P(c + "_density_value", "m", ("Calibration density", "Density of the product in the tube."),
      ("Kalibrierdichte", "Dichte des Produkts im Rohr."))
    P(c + "_density_units_of_density_value", "m", ("Calibration density unit", "Unit of the calibration density."),
      ("Einheit Kalibrierdichte", "Einheit der Kalibrierdichte."), vl=L.DENSITY_UNIT_CODES)
    P(c + "_product_type", "m", ("Calibration product", "Product in the tube during the calibration."),
      ("Kalibrierprodukt", "Produkt im Rohr während der Kalibrierung."), vl=L.PRODUCT_TYPE)


def analog_input(P, lookup):
    blk_en, blk_de = "analog input block", "Analogeingangsblocks"
    block_index(P, AI, blk_en, blk_de)
    block_head(P, AI, "AI", blk_en, blk_de, True)
    batch(P, AI)
    P(AI + "OUT/", "n", ("Output", "Output value of the block with its status."), ("Ausgang", "Ausgangswert des Blocks mit Status."))
    P(AI + "OUT/Value", "d", ("Output value", "Value the block sends to the bus master."),
      ("Ausgangswert", "Wert, den der Block an den Busmaster sendet."))
    status_members(P, AI + "OUT/", "the output", "des Ausgangs")
    P(AI + "PV_SCALE/", "n", ("Input scaling", "Range of the process value that maps to the output scale."),
      ("Eingangsskalierung", "Bereich des Prozesswerts, der auf die Ausgangsskalierung abgebildet wird."))
    P(AI + "PV_SCALE/Up_Val", "m", ("Input scaling upper value", "Process value that becomes the upper output value."),
      ("Eingangsskalierung oben", "Prozesswert, der zum oberen Ausgangswert wird."))
    P(AI + "PV_SCALE/Lo_Val", "m", ("Input scaling lower value", "Process value that becomes the lower output value."),
      ("Eingangsskalierung unten", "Prozesswert, der zum unteren Ausgangswert wird."))
    P(AI + "OUT_SCALE/", "n", ("Output scaling", "Range, unit and decimal point of the output."),
      ("Ausgangsskalierung", "Bereich, Einheit und Dezimalpunkt des Ausgangs."))
    P(AI + "OUT_SCALE/Up_Val", "m", ("Output scaling upper value", "Output value at the upper input scaling value."),
      ("Ausgangsskalierung oben", "Ausgangswert beim oberen Wert der Eingangsskalierung."))
    P(AI + "OUT_SCALE/Lo_Val", "m", ("Output scaling lower value", "Output value at the lower input scaling value."),
      ("Ausgangsskalierung unten", "Ausgangswert beim unteren Wert der Eingangsskalierung."))
    P(AI + "OUT_SCALE/Unit", "m", ("Output unit", "Unit of the output, its limits and its alarm values."),
      ("Ausgangseinheit", "Einheit des Ausgangs, seiner Grenzwerte und Alarmwerte."), units=L.U_AI_OUT)
    P(AI + "OUT_SCALE/DecPoint", "m", ("Decimal places", "Number of decimal places shown for the output."),
      ("Nachkommastellen", "Anzahl der angezeigten Nachkommastellen des Ausgangs."), vl=L.DEC_POINT)
    P(AI + "LIN_TYPE", "r", ("Linearisation", "Linearisation of the process value."),
      ("Linearisierung", "Linearisierung des Prozesswerts."), vl=L.LIN_TYPE)
    P(AI + "CHANNEL", "w", ("Channel", "Measured value of the transducer block that the block reads."),
      ("Kanal", "Messwert des Transducer-Blocks, den der Block liest."), vl=L.AI_CHANNEL)
    P(AI + "PV_FTIME", "w", ("Filter time", "Damping of the output (0 to 30 s)."), ("Filterzeit", "Dämpfung des Ausgangs (0 bis 30 s)."))
    P(AI + "FSAFE_TYPE", "w", ("Fail-safe mode", "What the output shows when the measured value is bad."),
      ("Fail-Safe-Verhalten", "Was der Ausgang zeigt, wenn der Messwert schlecht ist."), vl=L.FSAFE_TYPE)
    P(AI + "FSAFE_VALUE", "w", ("Fail-safe value", "Output value in the fail-safe mode with a fixed value."),
      ("Fail-Safe-Wert", "Ausgangswert beim Fail-Safe-Verhalten mit Ersatzwert."))
    limits(P, AI, "output", "des Ausgangs")
    for name, en, de in ALARMS:
        alarm_record(P, AI, name, en, de)
    P(AI + "SIMULATE/", "n", ("Simulation", "Simulated input value and status of the block."),
      ("Simulation", "Simulierter Eingangswert und Status des Blocks."))
    status_members(P, AI + "SIMULATE/", "the simulated value", "des simulierten Werts")
    P(AI + "SIMULATE/Value", "m", ("Simulation value", "Value the block uses instead of the measured value."),
      ("Simulationswert", "Wert, den der Block statt des Messwerts verwendet."))
    P(AI + "SIMULATE/Enabled", "m", ("Simulation", "Switches the simulation of the input on or off."),
      ("Simulation", "Schaltet die Simulation des Eingangs ein oder aus."), vl=L.SIM_ENABLED)
    P(AI + "OUT_UNIT_TEXT", "w", ("Own unit text", "Unit text used when the output unit is the own unit text."),
      ("Eigener Einheitentext", "Einheitentext, der gilt, wenn die Ausgangseinheit der eigene Einheitentext ist."))
    view_record(P, AI + "VIEW1/", VIEW_HEAD + [("OUT_Value", "OUT/Value"), ("OUT_StatusQuality", "OUT/StatusQuality")],
                lambda s: lookup(AI + s))


def batch(P, prefix):
    b = prefix + "BATCH/"
    P(b, "n", ("Batch", "Identification of the batch for batch processes."), ("Charge", "Kennzeichnung der Charge für Chargenprozesse."))
    P(b + "BATCH_ID", "m", ("Batch id", "Identifier of the batch."), ("Chargenkennung", "Kennung der Charge."))
    P(b + "RUP", "m", ("Recipe unit procedure", "Recipe unit procedure of the batch."), ("Teilrezeptprozedur", "Teilrezeptprozedur der Charge."))
    P(b + "OPERATION", "m", ("Operation", "Recipe operation of the batch."), ("Operation", "Rezeptoperation der Charge."))
    P(b + "PHASE", "m", ("Phase", "Recipe phase of the batch."), ("Phase", "Rezeptphase der Charge."))


def limits(P, prefix, value_en, value_de):
    P(prefix + "ALARM_HYS", "w", ("Alarm hysteresis", "Amount the %s must return before a limit alarm clears." % value_en),
      ("Alarmhysterese", "Betrag, um den der Wert %s zurückgehen muss, bevor ein Grenzwertalarm endet." % value_de))
    P(prefix + "HI_HI_LIM", "w", ("High-high limit", "Upper alarm limit of the %s." % value_en),
      ("Oberer Alarmgrenzwert", "Oberer Alarmgrenzwert %s." % value_de))
    P(prefix + "HI_LIM", "w", ("High limit", "Upper warning limit of the %s." % value_en),
      ("Oberer Warngrenzwert", "Oberer Warngrenzwert %s." % value_de))
    P(prefix + "LO_LIM", "w", ("Low limit", "Lower warning limit of the %s." % value_en),
      ("Unterer Warngrenzwert", "Unterer Warngrenzwert %s." % value_de))
    P(prefix + "LO_LO_LIM", "w", ("Low-low limit", "Lower alarm limit of the %s." % value_en),
      ("Unterer Alarmgrenzwert", "Unterer Alarmgrenzwert %s." % value_de))


def totalizer(P, lookup):
    blk_en, blk_de = "totalizer block", "Summenzählerblocks"
    block_index(P, TOT, blk_en, blk_de)
    block_head(P, TOT, "TOT", blk_en, blk_de, False)
    batch(P, TOT)
    P(TOT + "TOTAL/", "n", ("Total", "Totalized value of the block with its status."), ("Summe", "Summierter Wert des Blocks mit Status."))
    P(TOT + "TOTAL/Value", "d", ("Total", "Quantity totalized since the last reset."), ("Summe", "Seit dem letzten Rücksetzen summierte Menge."))
    status_members(P, TOT + "TOTAL/", "the total", "der Summe")
    P(TOT + "UNIT_TOT", "w", ("Total unit", "Unit of the total, its preset and its limits."),
      ("Summeneinheit", "Einheit der Summe, des Vorgabewerts und der Grenzwerte."),
      units=L.U_MASS + L.U_VOLUME, unit_lists=[L.U_VOLUME, L.U_MASS])
    P(TOT + "CHANNEL", "w", ("Channel", "Flow of the transducer block that the block totalizes."),
      ("Kanal", "Durchfluss des Transducer-Blocks, den der Block summiert."), vl=L.TOT_CHANNEL)
    P(TOT + "SET_TOT", "w", ("Set total", "Totalizes, resets the total to 0 or sets it to the preset value."),
      ("Summe setzen", "Summiert, setzt die Summe auf 0 zurück oder auf den Vorgabewert."), vl=L.SET_TOT)
    P(TOT + "MODE_TOT", "w", ("Totalizer mode", "Flow directions the block totalizes."),
      ("Zählermodus", "Durchflussrichtungen, die der Block summiert."), vl=L.MODE_TOT)
    P(TOT + "FAIL_TOT", "w", ("Fail-safe mode", "How the block totalizes while its input is bad."),
      ("Fehlerverhalten", "Wie der Block bei schlechtem Eingang summiert."), vl=L.FAIL_TOT)
    P(TOT + "PRESET_TOT", "w", ("Preset value", "Value the total is set to by \u201cSet to preset value\u201d."),
      ("Vorgabewert", "Wert, auf den die Summe mit \u201eAuf Vorgabewert setzen\u201c gesetzt wird."))
    limits(P, TOT, "total", "der Summe")
    for name, en, de in ALARMS:
        alarm_record(P, TOT, name, en, de)
    view_record(P, TOT + "VIEW1/", VIEW_HEAD + [("TOTAL_Value", "TOTAL/Value"), ("TOTAL_StatusQuality", "TOTAL/StatusQuality")],
                lambda s: lookup(TOT + s))
