#!/bin/sh
# Makes the game's music loop and sound effects with sox (and lame for the
# MP3). Run once from anywhere; the results are committed under assets/sound/.
# Every sound is synthesised with sox's repeatable mode, so re-running with
# the same tools gives the same files.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../../sound"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
rate=22050
# sox's noise and pluck voices draw random numbers; -R seeds them the same way every run.
sox() { command sox -R "$@"; }

# A soft pluck: a note with a quick attack and a long fade.
pluck() { # file freq length gain
  sox -n -r $rate -c 1 "$1" synth "$3" pluck "$2" fade q 0.005 "$3" "$3" gain "$4"
}
# A pad chord: three sine voices with slow swells.
pad() { # file length f1 f2 f3
  sox -n -r $rate -c 1 "$1" synth "$2" sine "$3" sine "$4" sine "$5" \
    remix - fade h 0.4 "$2" 0.4 gain -16
}

# --- Music: four bars of Am - F - C - G, four seconds each, looped twice.
i=0
for chord in "220 261.63 329.63" "174.61 220 261.63" "261.63 329.63 392" "196 246.94 293.66"; do
  set -- $chord
  pad "$tmp/pad$i.wav" 4 "$1" "$2" "$3"
  # An arpeggio over the chord: the three notes up and the middle again, twice.
  n=0
  for f in "$1" "$2" "$3" "$2" "$(echo "$1*2" | bc -l)" "$3" "$2" "$3"; do
    pluck "$tmp/n$i-$n.wav" "$f" 0.5 -9
    n=$((n+1))
  done
  sox "$tmp"/n$i-?.wav "$tmp/arp$i.wav"
  sox -m "$tmp/pad$i.wav" "$tmp/arp$i.wav" "$tmp/bar$i.wav"
  i=$((i+1))
done
sox "$tmp/bar0.wav" "$tmp/bar1.wav" "$tmp/bar2.wav" "$tmp/bar3.wav" "$tmp/phrase.wav"
# Two phrases make the loop. Render four with the reverb and keep the middle
# two: the loop then starts with the reverb tail its own end leaves, so it
# joins without a seam.
sox "$tmp/phrase.wav" "$tmp/phrase.wav" "$tmp/phrase.wav" "$tmp/phrase.wav" "$tmp/long.wav" reverb 30
sox "$tmp/long.wav" -b 16 "$tmp/music.wav" trim 16 32 norm -3
lame --quiet -m m -b 32 --resample 22.05 --noreplaygain -t "$tmp/music.wav" "$out/bg.mp3"

ogg() { # name (reads $tmp/$1.wav)
  sox "$tmp/$1.wav" -r $rate -c 1 -b 16 "$tmp/$1-n.wav" norm -3
  oggenc --quiet -q 2 --serial 1 -o "$out/$1.ogg" "$tmp/$1-n.wav"
}

# click: a short wooden tick.
sox -n -r $rate -c 1 "$tmp/click.wav" synth 0.08 sine 1800 sine 900 remix - fade q 0.002 0.08 0.07
ogg click
# attack: a swish of noise falling in pitch, then a thump.
sox -n -r $rate -c 1 "$tmp/sw.wav" synth 0.18 brownnoise fade q 0.01 0.18 0.12 highpass 800 gain -4
sox -n -r $rate -c 1 "$tmp/th.wav" synth 0.15 sine 110-55 fade q 0.002 0.15 0.13
sox "$tmp/sw.wav" "$tmp/th.wav" "$tmp/attack.wav"
ogg attack
# die: a falling tone that fades out.
sox -n -r $rate -c 1 "$tmp/die.wav" synth 0.7 triangle 440-110 fade q 0.01 0.7 0.5 gain -6
ogg die
# visible: a rising shimmer.
sox -n -r $rate -c 1 "$tmp/visible.wav" synth 0.35 sine 600-1400 sine 900-2100 remix - fade q 0.02 0.35 0.2 gain -6
ogg visible
# end: a short major fanfare, three notes and a chord.
pluck "$tmp/e1.wav" 523.25 0.18 -4
pluck "$tmp/e2.wav" 659.25 0.18 -4
pluck "$tmp/e3.wav" 783.99 0.18 -4
sox -n -r $rate -c 1 "$tmp/e4.wav" synth 0.8 pluck 523.25 pluck 659.25 pluck 1046.5 remix - fade q 0.005 0.8 0.6 gain -8
sox "$tmp/e1.wav" "$tmp/e2.wav" "$tmp/e3.wav" "$tmp/e4.wav" "$tmp/end.wav"
ogg end
# powerup: an arpeggio climbing fast.
for f in 392 523.25 659.25 783.99 1046.5; do pluck "$tmp/p$f.wav" $f 0.09 -4; done
sox "$tmp/p392.wav" "$tmp/p523.25.wav" "$tmp/p659.25.wav" "$tmp/p783.99.wav" "$tmp/p1046.5.wav" "$tmp/powerup.wav"
ogg powerup
# sos: two short alarm beeps.
sox -n -r $rate -c 1 "$tmp/b.wav" synth 0.12 square 880 fade q 0.005 0.12 0.02 gain -14
sox -n -r $rate -c 1 "$tmp/gap.wav" trim 0 0.08
sox "$tmp/b.wav" "$tmp/gap.wav" "$tmp/b.wav" "$tmp/sos.wav"
ogg sos
ls -l "$out"
