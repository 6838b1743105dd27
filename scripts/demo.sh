#!/usr/bin/env bash
# The main road on the simulated device, in a scratch folder: a new project, its device
# information, an upload, a look at some parameters, a changed tag downloaded, and the saved
# project opened again.
set -euo pipefail
frame=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Registration goes to a registry of the scratch folder, not to the user's.
export QDV_REGISTRY="$work/registry.txt"

step() { printf '\n== %s\n' "$*"; }
# The displayed value of one parameter, from its parameter document.
value() {
  "$frame" get "$1" | sed -n 's/.*<fdt:Display string="\([^"]*\)".*/\1/p' | head -n 1
}
show() {
  for path in "$@"; do printf '  %-26s %s\n' "$path" "$(value "$path")"; done
}

step "new project"
"$frame" new

step "device information"
"$frame" info | sed -n 's/.*<fdt:DtmDeviceType .*manufacturerId="\([^"]*\)" deviceTypeId="\([^"]*\)".*descriptor="\([^"]*\)".*/  \3 (manufacturer \1, device type \2)/p'
"$frame" info | sed -n 's/.*<fdt:VersionInformation name="\([^"]*\)" vendor="\([^"]*\)" version="\([^"]*\)".*/  \1 \3 by \2/p'

step "upload from the simulated device"
"$frame" --bus-log bus.log upload
echo "  $(wc -l <bus.log) bus transactions"

step "a few parameters"
show PHYS/TAG_DESC PHYS/DEVICE_ID PHYS/DEVICE_SER_NUM PHYS/SOFTWARE_REVISION

step "a new tag, downloaded"
"$frame" set PHYS/TAG_DESC - <<'EOF'
<FDT xmlns="x-schema:DTMParameterSchema.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">
  <DtmDevice>
    <ExportedVariables>
      <fdt:DtmVariables>
        <fdt:DtmVariable name="PHYS/TAG_DESC">
          <fdt:Value><fdt:Display string="FT-202"/></fdt:Value>
        </fdt:DtmVariable>
      </fdt:DtmVariables>
    </ExportedVariables>
  </DtmDevice>
</FDT>
EOF
: >bus.log
"$frame" --bus-log bus.log download
echo "  $(wc -l <bus.log) bus transactions; the tag went out as:"
grep ' write slot=0 index=18 ' bus.log | sed 's/^/  /'

step "the saved project, opened again"
show PHYS/TAG_DESC

# The pages print themselves as text; these show the lines that matter.
step "the offline page: the tag typed into the identification page"
"$frame" page 10 tab TabStrip ctlIdent type 'ctlIdent.ctlParameter(0)' FT-203 |
  grep -E '^  ctlIdent:|tag=PHYS/(TAG_DESC|DESCRIPTOR) ' | sed 's/^/  /'

step "the edit downloaded to the simulated device (kept in device.img)"
: >bus.log
"$frame" --device device.img --bus-log bus.log download
grep ' write slot=0 index=18 ' bus.log | sed 's/^/  /'

step "the online page: zero-point adjustment started on the device"
"$frame" --device device.img page 20 answer yes click ctlCalib.cmdZeroAdjust wait 2500 |
  grep -E '^Message:|pnlOnOffline|tag=~/ZERO_POINT_ADJUST ' | sed 's/^/  /'
echo "  the device's ZERO_POINT_ADJUST (slot 9, index 29) in device.img: $(sed -n 's/^9 29 //p' device.img)"
