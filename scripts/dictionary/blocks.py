"""Parameter entries shared by the blocks: block object, block head, alarm records, views."""

from lists import MODES, MODE_BITS, ALARM_BITS_WORD, ALARM_BITS_BYTES, ALARM_STATE, ALARM_UNACK, QUALITY_BITS


def block_object(P, prefix, kind):
    """The block object record; kind is "PB", "TB", "AI" or "TOT"."""
    parent = {
        "PB": [(1, "Transmitter", "Messumformer"), (2, "Actuator", "Stellgerät"),
               (3, "Discrete I/O", "Binäre Ein-/Ausgabe"), (4, "Controller", "Regler"),
               (5, "Analyser", "Analysator"), (6, "Lab device", "Laborgerät")],
        "TB": [(1, "Pressure", "Druck"), (2, "Temperature", "Temperatur"), (3, "Flow", "Durchfluss"),
               (4, "Level", "Füllstand"), (5, "Actuator", "Stellgerät"), (6, "Discrete I/O", "Binäre Ein-/Ausgabe"),
               (7, "Analyser", "Analysator")],
        "AI": [(1, "Input", "Eingang"), (2, "Output", "Ausgang"), (3, "Control", "Regelung"),
               (4, "Advanced control", "Erweiterte Regelung"), (5, "Calculation", "Berechnung")],
    }
    parent["TOT"] = parent["AI"]
    klass = {
        "PB": [(250, "Not used", "Nicht verwendet")],
        "TB": [(1, "Electromagnetic", "Magnetisch-induktiv"), (2, "Vortex", "Wirbelzähler"), (3, "Coriolis", "Coriolis"),
               (4, "Thermal mass", "Thermisch"), (5, "Ultrasonic", "Ultraschall")],
        "AI": [(1, "Analog input", "Analogeingang"), (2, "Discrete input", "Binäreingang")],
        "TOT": [(8, "Totalizer", "Summenzähler")],
    }[kind]
    b = prefix + "BLK_OBJ/"
    P(b, "n", ("Block object", "Description of the block as the profile defines it."),
      ("Blockobjekt", "Beschreibung des Blocks nach dem Profil."))
    P(b + "Reserved", "m", ("Reserved", "Reserved byte of the block object (always 250)."),
      ("Reserviert", "Reserviertes Byte des Blockobjekts (immer 250)."))
    P(b + "Block_Object", "m", ("Block type", "Kind of the block: physical, function or transducer block."),
      ("Blocktyp", "Art des Blocks: Geräte-, Funktions- oder Transducer-Block."),
      vl=[(1, "Physical block", "Geräteblock"), (2, "Function block", "Funktionsblock"),
          (3, "Transducer block", "Transducer-Block")])
    P(b + "Parent_Class", "m", ("Parent class", "Main class of the block within its kind."),
      ("Hauptklasse", "Hauptklasse des Blocks innerhalb seiner Art."), vl=parent[kind])
    P(b + "Class", "m", ("Class", "Class of the block within its parent class."),
      ("Klasse", "Klasse des Blocks innerhalb seiner Hauptklasse."), vl=klass)
    P(b + "DD_Reference", "m", ("DD reference", "Reference to the device description of the block."),
      ("DD-Referenz", "Verweis auf die Gerätebeschreibung des Blocks."))
    P(b + "DD_Revision", "m", ("DD revision", "Revision of the device description of the block."),
      ("DD-Revision", "Revision der Gerätebeschreibung des Blocks."))
    P(b + "Profile", "m", ("Profile", "Profile the block follows."), ("Profil", "Profil, dem der Block folgt."),
      vl=[(16386, "PROFIBUS PA, class B", "PROFIBUS PA, Klasse B")])
    P(b + "Profile_Revision", "m", ("Profile revision", "Revision of the profile the block follows."),
      ("Profilrevision", "Revision des Profils, dem der Block folgt."), vl=[(768, "3.0", "3.0")])
    P(b + "Execution_Time", "m", ("Execution time", "Execution time of the block in 1/32 ms."),
      ("Ausführungszeit", "Ausführungszeit des Blocks in 1/32 ms."))
    P(b + "Number_of_Parameters", "m", ("Number of parameters", "Number of parameters of the block."),
      ("Anzahl Parameter", "Anzahl der Parameter des Blocks."))
    P(b + "Address_of_View_1", "m", ("Address of view 1", "Slot (high byte) and index (low byte) of view 1."),
      ("Adresse Sicht 1", "Slot (oberes Byte) und Index (unteres Byte) der Sicht 1."))
    P(b + "Number_of_Views", "m", ("Number of views", "Number of view records of the block."),
      ("Anzahl Sichten", "Anzahl der Sichtdatensätze des Blocks."))


def block_head(P, prefix, kind, blk_en, blk_de, target_writable):
    """The standard parameters 1 to 7 of every block."""
    block_object(P, prefix, kind)
    P(prefix + "ST_REV", "r", ("Static revision", "Counter that the %s increments whenever a static parameter changes." % blk_en),
      ("Statische Revision", "Zähler, den der %s bei jeder Änderung eines statischen Parameters erhöht." % blk_de))
    P(prefix + "TAG_DESC", "s" if kind == "PB" else "w",
      ("Tag", "Tag of the %s, up to 32 characters, free for the plant's naming." % blk_en),
      ("Messstellenbezeichnung", "Bezeichnung des %s, bis zu 32 Zeichen, frei für die Anlagenbenennung." % blk_de))
    P(prefix + "STRATEGY", "r", ("Strategy", "Number for grouping blocks; not evaluated by the device."),
      ("Strategie", "Nummer zur Gruppierung von Blöcken; wird vom Gerät nicht ausgewertet."))
    P(prefix + "ALERT_KEY", "r", ("Alert key", "Identification of the plant unit, passed on with alarms."),
      ("Alarmschlüssel", "Kennung der Anlageneinheit, wird mit Alarmen weitergegeben."))
    P(prefix + "TARGET_MODE", "w" if target_writable else "r",
      ("Target mode", "Operating mode requested for the %s." % blk_en),
      ("Zielbetriebsart", "Für den %s angeforderte Betriebsart." % blk_de), vl=MODES)
    m = prefix + "MODE_BLK/"
    P(m, "n", ("Block mode", "Actual, permitted and normal operating mode of the %s." % blk_en),
      ("Blockbetriebsart", "Aktuelle, zulässige und normale Betriebsart des %s." % blk_de))
    P(m + "Actual", "m", ("Actual mode", "Operating mode the %s is in now." % blk_en),
      ("Aktuelle Betriebsart", "Betriebsart, in der sich der %s gerade befindet." % blk_de), vl=MODES)
    P(m + "Permitted", "m", ("Permitted modes", "Operating modes the %s accepts as target mode." % blk_en),
      ("Zulässige Betriebsarten", "Betriebsarten, die der %s als Zielbetriebsart annimmt." % blk_de), vl=MODE_BITS)
    P(m + "Normal", "m", ("Normal mode", "Operating mode of the %s in normal operation." % blk_en),
      ("Normale Betriebsart", "Betriebsart des %s im normalen Betrieb." % blk_de), vl=MODES)
    bits = ALARM_BITS_WORD if kind in ("PB", "TB") else ALARM_BITS_BYTES
    a = prefix + "ALARM_SUM/"
    P(a, "n", ("Alarm summary", "Summary of the alarms of the %s." % blk_en),
      ("Alarmübersicht", "Übersicht der Alarme des %s." % blk_de))
    P(a + "Current", "m", ("Current alarms", "Alarms that are active now."),
      ("Aktuelle Alarme", "Alarme, die gerade anstehen."), vl=bits)
    P(a + "Unacknowledged", "m", ("Unacknowledged alarms", "Alarms that have not been acknowledged."),
      ("Unquittierte Alarme", "Alarme, die noch nicht quittiert sind."), vl=bits)
    P(a + "Unreported", "m", ("Unreported alarms", "Alarms that have not been reported yet."),
      ("Nicht gemeldete Alarme", "Alarme, die noch nicht gemeldet wurden."), vl=bits)
    P(a + "Disabled", "m", ("Disabled alarms", "Alarms that are switched off."),
      ("Gesperrte Alarme", "Alarme, die abgeschaltet sind."), vl=bits)


def block_index(P, prefix, blk_en, blk_de):
    P(prefix + "BlockIndex", "l", ("Block number", "Number of the %s within the device." % blk_en),
      ("Blocknummer", "Nummer des %s im Gerät." % blk_de))


def alarm_record(P, prefix, name, en, de):
    r = prefix + name + "/"
    P(r, "n", (en, "State of the %s of the block." % en.lower()),
      (de, "Zustand des Blocks für: %s." % de))
    P(r + "Unacknowledged", "m", ("Unacknowledged", "Whether the %s has been acknowledged." % en.lower()),
      ("Unquittiert", "Ob der Alarm \u201e%s\u201c quittiert ist." % de), vl=ALARM_UNACK)
    P(r + "AlarmState", "m", ("Alarm state", "Whether the %s is active and reported." % en.lower()),
      ("Alarmzustand", "Ob der Alarm \u201e%s\u201c ansteht und gemeldet ist." % de), vl=ALARM_STATE)
    P(r + "TimeStamp", "m", ("Time stamp", "Time of the last change of the %s." % en.lower()),
      ("Zeitstempel", "Zeitpunkt der letzten Änderung des Alarms \u201e%s\u201c." % de))
    P(r + "Subcode", "m", ("Subcode", "Cause of the %s as the device reports it." % en.lower()),
      ("Subcode", "Ursache des Alarms \u201e%s\u201c, wie das Gerät sie meldet." % de))
    P(r + "Value", "m", ("Alarm value", "Value of the output when the %s changed." % en.lower()),
      ("Alarmwert", "Wert des Ausgangs bei der letzten Änderung des Alarms \u201e%s\u201c." % de))


ALARMS = [("HI_HI_ALM", "High-high limit alarm", "Alarm oberer Grenzwert"),
          ("HI_ALM", "High limit warning", "Warnung oberer Grenzwert"),
          ("LO_ALM", "Low limit warning", "Warnung unterer Grenzwert"),
          ("LO_LO_ALM", "Low-low limit alarm", "Alarm unterer Grenzwert")]


def view_record(P, view, members, lookup):
    """A view record and its copies; members are (member name, name of the copied entry)."""
    P(view, "n", ("View 1", "The block's most important values, read in one request."),
      ("Sicht 1", "Die wichtigsten Werte des Blocks, in einer Anfrage gelesen."))
    for member, source in members:
        e = lookup(source)
        len_, lde = e["en"][0], e["de"][0]
        P(view + member, "v", (len_ + " (view)", "Copy of \u201c%s\u201d in view 1." % len_),
          (lde + " (Sicht)", "Kopie von \u201e%s\u201c in Sicht 1." % lde), vl=e.get("vl"))


VIEW_HEAD = [("ST_REV", "ST_REV"), ("MODE_BLK_Actual", "MODE_BLK/Actual"),
             ("MODE_BLK_Permitted", "MODE_BLK/Permitted"), ("MODE_BLK_Normal", "MODE_BLK/Normal"),
             ("ALARM_SUM_Current", "ALARM_SUM/Current"), ("ALARM_SUM_Unacknowledged", "ALARM_SUM/Unacknowledged"),
             ("ALARM_SUM_Unreported", "ALARM_SUM/Unreported"), ("ALARM_SUM_Disabled", "ALARM_SUM/Disabled")]


def status_members(P, prefix, value_en, value_de, kind="m"):
    from lists import LIMITS
    P(prefix + "StatusQuality", kind, ("Status quality", "Quality of %s: good, uncertain or bad, with its cause." % value_en),
      ("Statusqualität", "Qualität von %s: gut, unsicher oder schlecht, mit Ursache." % value_de), vl=QUALITY_BITS)
    P(prefix + "StatusLimit", kind, ("Status limit", "Whether %s is limited low, high or constant." % value_en),
      ("Statusgrenze", "Ob %s unten, oben begrenzt oder konstant ist." % value_de), vl=LIMITS)
