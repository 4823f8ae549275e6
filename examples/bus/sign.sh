#!/bin/sh
# A scrolling sign in a window of the Tarnwick automation server, from the
# shell. Every object is created with keep=true, since each gdbus call comes
# on a connection of its own. Usage: sign.sh [TEXT [PICTURE.png]]
# With PICTURE, the sign is also saved as a picture after two seconds (this
# works without a display too: start the server with --no-window).
set -eu
text=${1:-"Hello from the shell"}
service=org.tarnwick.Tarnwick95
root=/org/tarnwick/Tarnwick95
prefix=org.tarnwick.Tarnwick95


# gdbus prints "(objectpath '/org/...',)"; keep the path.
path() { sed -n "s/^(objectpath '\(.*\)',)$/\1/p"; }
set_property() {  # object interface name value
  gdbus call --session --dest "$service" --object-path "$1" \
    --method org.freedesktop.DBus.Properties.Set "$prefix.$2" "$3" "$4" >/dev/null
}

form=$(gdbus call --session --dest "$service" --object-path "$root" --method "$prefix.Factory.CreateForm" true | path)
box=$(gdbus call --session --dest "$service" --object-path "$form" --method "$prefix.HostedForm.AddControl" PictureBox picSign | path)
sign=$(gdbus call --session --dest "$service" --object-path "$root" --method "$prefix.Factory.CreateObject" Tarnwick.CElectronicDisplay true | path)

# Twips: 15 to a pixel. The form's size is its outer size.
set_property "$form" Form Caption "<'Tarnwick sign'>"
set_property "$form" Form Width "<5460.0>"
set_property "$form" Form Height "<1005.0>"
set_property "$box" PictureBox Left "<60.0>"
set_property "$box" PictureBox Top "<60.0>"
set_property "$box" PictureBox Width "<5220.0>"
set_property "$box" PictureBox Height "<480.0>"

set_property "$sign" _CElectronicDisplay Container "<objectpath '$box'>"
set_property "$sign" _CElectronicDisplay ForeColor "<int32 65535>"   # yellow: 0x00BBGGRR
set_property "$sign" _CElectronicDisplay Interval "<int16 20>"
set_property "$sign" _CElectronicDisplay Caption "<'$text'>"
gdbus call --session --dest "$service" --object-path "$form" --method "$prefix.Form.Show" >/dev/null

if [ $# -ge 2 ]; then
  sleep 2
  gdbus call --session --dest "$service" --object-path "$form" --method "$prefix.Surface.SavePicture" "$2" >/dev/null
fi
echo "sign: $sign on $form"
echo "to take it down: gdbus call --session --dest $service --object-path $form --method $prefix.Dispatch.Release"
echo "                 gdbus call --session --dest $service --object-path $sign --method $prefix.Dispatch.Release"
