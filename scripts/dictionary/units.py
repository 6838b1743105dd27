"""Unit texts and unit help texts of both languages."""

# Texts that differ from the unit table's default text, by language (English, German).
TEXTS = {
    902: ("days", "Tage"),
    1021: ("mile", "Meile"),
    1022: ("nmi", "Seemeile"),
    1996: ("Not used", "Nicht verwendet"),
    1997: ("None", "Keine"),
    1998: ("Unknown", "Unbekannt"),
    1999: ("Special", "Spezial"),
}

# Physical quantity of each code range: first code, last code, English, German.
QUANTITIES = [
    (1000, 1003, "temperature", "Temperatur"), (1004, 1009, "plane angle", "ebener Winkel"),
    (1010, 1022, "length", "Länge"), (1023, 1033, "area", "Fläche"), (1034, 1053, "volume", "Volumen"),
    (1054, 1060, "time", "Zeit"), (1061, 1075, "velocity", "Geschwindigkeit"),
    (1076, 1076, "acceleration", "Beschleunigung"), (1077, 1083, "frequency", "Frequenz"),
    (1084, 1086, "angular velocity", "Winkelgeschwindigkeit"),
    (1087, 1087, "angular acceleration", "Winkelbeschleunigung"), (1088, 1096, "mass", "Masse"),
    (1097, 1114, "density", "Dichte"), (1115, 1117, "linear density", "längenbezogene Masse"),
    (1118, 1118, "area density", "flächenbezogene Masse"), (1119, 1119, "momentum", "Impuls"),
    (1120, 1124, "force", "Kraft"), (1125, 1125, "angular momentum", "Drehimpuls"),
    (1126, 1129, "torque", "Drehmoment"), (1130, 1158, "pressure", "Druck"),
    (1159, 1159, "dynamic viscosity", "dynamische Viskosität"), (1160, 1160, "kinematic viscosity", "kinematische Viskosität"),
    (1161, 1162, "dynamic viscosity", "dynamische Viskosität"), (1163, 1164, "kinematic viscosity", "kinematische Viskosität"),
    (1165, 1166, "surface tension", "Oberflächenspannung"), (1167, 1185, "energy", "Energie"),
    (1186, 1198, "power", "Leistung"), (1199, 1199, "thermal conductivity", "Wärmeleitfähigkeit"),
    (1200, 1200, "heat transfer coefficient", "Wärmeübergangskoeffizient"),
    (1201, 1201, "thermal insulance", "Wärmedurchlasswiderstand"), (1202, 1203, "heat capacity", "Wärmekapazität"),
    (1204, 1205, "specific heat capacity", "spezifische Wärmekapazität"), (1206, 1208, "specific energy", "spezifische Energie"),
    (1209, 1214, "electric current", "elektrische Stromstärke"), (1215, 1221, "electric charge", "elektrische Ladung"),
    (1222, 1227, "volume charge density", "Raumladungsdichte"), (1228, 1233, "surface charge density", "Flächenladungsdichte"),
    (1234, 1239, "electric field strength", "elektrische Feldstärke"), (1240, 1244, "voltage", "elektrische Spannung"),
    (1245, 1249, "capacitance", "Kapazität"), (1250, 1253, "permittivity", "Permittivität"),
    (1254, 1254, "electric dipole moment", "elektrisches Dipolmoment"), (1255, 1258, "current density", "Stromdichte"),
    (1259, 1261, "magnetic field strength", "magnetische Feldstärke"), (1262, 1265, "magnetic flux density", "magnetische Flussdichte"),
    (1266, 1267, "magnetic flux", "magnetischer Fluss"), (1268, 1269, "magnetic vector potential", "magnetisches Vektorpotenzial"),
    (1270, 1274, "inductance", "Induktivität"), (1275, 1277, "permeability", "Permeabilität"),
    (1278, 1280, "magnetic moment", "magnetisches Moment"), (1281, 1286, "electric resistance", "elektrischer Widerstand"),
    (1287, 1290, "electric conductance", "elektrischer Leitwert"), (1291, 1298, "resistivity", "spezifischer Widerstand"),
    (1299, 1303, "conductivity", "Leitfähigkeit"), (1304, 1304, "reluctance", "magnetischer Widerstand"),
    (1305, 1317, "light and radiation", "Licht und Strahlung"), (1318, 1341, "mass flow", "Massedurchfluss"),
    (1342, 1346, "percentage", "Anteil in Prozent"), (1347, 1374, "volume flow", "Volumendurchfluss"),
    (1375, 1378, "power density", "Leistungsdichte"), (1379, 1381, "acoustic impedance", "akustische Impedanz"),
    (1382, 1383, "level", "Pegel"), (1384, 1387, "amount of substance", "Stoffmenge"),
    (1388, 1389, "molar mass", "molare Masse"), (1390, 1393, "molar volume", "molares Volumen"),
    (1394, 1395, "molar energy", "molare Energie"), (1396, 1396, "molar heat capacity", "molare Wärmekapazität"),
    (1397, 1399, "molar concentration", "Stoffmengenkonzentration"), (1400, 1401, "molality", "Molalität"),
    (1402, 1404, "activity", "Aktivität"), (1405, 1407, "specific activity", "spezifische Aktivität"),
    (1408, 1410, "absorbed dose", "Energiedosis"), (1411, 1413, "dose equivalent", "Äquivalentdosis"),
    (1414, 1416, "ion dose", "Ionendosis"), (1417, 1421, "solid-state physics", "Festkörperphysik"),
    (1422, 1422, "acidity", "Säuregrad"), (1423, 1425, "fraction", "Anteil"),
    (1426, 1429, "concentration", "Konzentration"), (1430, 1430, "density", "Dichte"),
    (1431, 1447, "power", "Leistung"), (1448, 1514, "volume flow", "Volumendurchfluss"),
    (1515, 1516, "specific energy", "spezifische Energie"), (1517, 1517, "volume", "Volumen"),
    (1518, 1520, "volume flow", "Volumendurchfluss"), (1551, 1554, "conductivity", "Leitfähigkeit"),
    (1555, 1556, "resistivity", "spezifischer Widerstand"), (1557, 1557, "concentration", "Konzentration"),
    (1558, 1559, "mass concentration", "Massenkonzentration"), (1560, 1560, "saturation", "Sättigung"),
    (1561, 1562, "volume fraction", "Volumenanteil"), (1563, 1563, "volume flow", "Volumendurchfluss"),
    (1564, 1566, "mass concentration", "Massenkonzentration"),
]


def unit_text(units, code, lang):
    if code in TEXTS:
        return TEXTS[code][lang]
    for c, text, _ in units:
        if c == code:
            return text.replace('\\"', '"')
    raise SystemExit("unknown unit code %d" % code)


def unit_help(units, code, lang):
    for first, last, en, de in QUANTITIES:
        if first <= code <= last:
            text = unit_text(units, code, lang).strip()
            if lang == 0:
                return "%s: unit of %s (PA profile code %d)." % (text, en, code)
            return "%s: Einheit für %s (PA-Profil-Code %d)." % (text, de, code)
    raise SystemExit("no quantity for unit code %d" % code)
