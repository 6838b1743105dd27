"""Closing sentences of the help texts, by how the element is exchanged with the device."""

ACCESS = {
    "r": ("Read from the device; it cannot be changed here.",
          "Wird aus dem Gerät gelesen und kann hier nicht geändert werden."),
    "w": ("Read from the device and written to it with the download.",
          "Wird aus dem Gerät gelesen und beim Herunterladen in das Gerät geschrieben."),
    "s": ("Read from the device and written to it; needs the service user level.",
          "Wird aus dem Gerät gelesen und in das Gerät geschrieben; erfordert die Benutzerebene Service."),
    "c": ("Device command: the value is sent to the device at once.",
          "Gerätekommando: der Wert wird sofort an das Gerät gesendet."),
    "d": ("Measured value, read cyclically while the device is connected.",
          "Messwert, wird bei verbundenem Gerät zyklisch gelesen."),
    "n": ("Record: its members are read from the device together.",
          "Datensatz: seine Elemente werden gemeinsam aus dem Gerät gelesen."),
    "m": ("Member of a record; it is transferred with its record.",
          "Element eines Datensatzes; es wird mit seinem Datensatz übertragen."),
    "v": ("Copy in the block's view record, read together with the other view values.",
          "Kopie im Sichtdatensatz des Blocks, wird mit den übrigen Sichtwerten gelesen."),
    "x": ("Fixed description of the device; it is never read from or written to the device.",
          "Feste Beschreibung des Geräts; sie wird nie mit dem Gerät ausgetauscht."),
    "l": ("Held by the DTM only; it is never exchanged with the device.",
          "Wird nur vom DTM gehalten und nie mit dem Gerät ausgetauscht."),
}
