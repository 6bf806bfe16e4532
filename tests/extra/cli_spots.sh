#!/usr/bin/env bash
# jurnal-cli spots as a script meets it: a node played by a Python script on a local port (login
# and password prompts, telnet negotiation, BEL, a long spotter call, a sh/dx answer, WWV and
# garbage lines), each spot one TAB-separated line with its status against a log made here, exit
# 0 after N spots; 1 with a message when nothing listens or the node closes early; 2 on usage.
# Usage: cli_spots.sh <jurnal-cli>
set -uo pipefail
cli=$1
. "$(dirname "$0")/clicheck.sh"
node_pid=
trap '[ -n "$node_pid" ] && kill "$node_pid" 2>/dev/null; rm -rf "$work"' EXIT
need_country_file
cd "$work"

# Japan worked on 20 m CW with the card received, Germany on 20 m SSB, France on 40 m CW.
cat >in.adi <<'ADI'
<CALL:6>JA1XYZ<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.025<MODE:2>CW<QSL_RCVD:1>Y<EOR>
<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1306<FREQ:6>14.200<MODE:3>SSB<EOR>
<CALL:5>F5ABC<QSO_DATE:8>20240115<TIME_ON:4>1307<FREQ:5>7.010<MODE:2>CW<EOR>
ADI
"$cli" import in.adi >/dev/null
"$cli" resolve >/dev/null

# The node: serves one connection, then (with "close") drops the link before any spot.
cat >node.py <<'PY'
import socket, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", 0))
server.listen(1)
print(server.getsockname()[1], flush=True)
mode = sys.argv[1]
while True:
    peer, _ = server.accept()
    f = peer.makefile("rb")
    peer.sendall(b"\xff\xfb\x01Welcome\x07\r\nlogin: ")
    if f.readline().replace(b"\xff\xfe\x01", b"").strip() != b"UA3ABC":  # after DONT ECHO
        f.close(); peer.close(); continue
    peer.sendall(b"password: ")
    f.readline()
    if mode == "close":
        f.close(); peer.close(); continue
    peer.sendall(b"UA3ABC de NODE >\r\n")
    f.readline()  # set/nobeep
    peer.sendall(b"WWV de VE7CC <18>:   SFI=70, A=5, K=1\r\n\x01garbage\r\n"
                 b"DX de DL3DTH-#:  14025.0  JA1ABC  599 tnx  1234Z KO85\r\n"
                 b"DX de UA3ABC: 0 UA9XYZ 1234Z\r\n"
                 b"DX de SP5XYZ:    7012.0  JA2AAA  CW  0001Z\r\n"
                 b"  14210.0  DL2XYZ  13-Dec-2026 1102Z  ssb 59 <W3LPL-2-#>\r\n"
                 b"DX de SP5XYZ:    14010.0  DL3XYZ  CW  0002Z\r\n"
                 b"DX de SP5XYZ:    3510.0  UA9XYZ  CW  2359Z\r\n"
                 b"DX de SP5XYZ:    3510.0  PY1AA  CW  2359Z\r\n")
    f.readline()
PY
start_node() {
  coproc NODE { exec python3 -u node.py "$1"; }
  node_pid=$NODE_PID
  read -r port <&"${NODE[0]}"
  printf '[Cluster]\nHost=127.0.0.1\nPort=%s\nCall=ua3abc\nPassword=pw\nConnect=OFF\n' "$port" >config.ini
}

start_node serve
out=$("$cli" spots --count 6 --timeout 20)
check "exit after six spots" 0 $?
expected=$(printf '%s\n' \
  $'1234\t14025.0\tJA1ABC\t339\t20m\tCONFIRMED\tDL3DTH-#' \
  $'0001\t7012.0\tJA2AAA\t339\t40m\tNEW-BAND\tSP5XYZ' \
  $'1102\t14210.0\tDL2XYZ\t230\t20m\tWORKED\tW3LPL-2-#' \
  $'0002\t14010.0\tDL3XYZ\t230\t20m\tNEW-MODE\tSP5XYZ' \
  $'2359\t3510.0\tUA9XYZ\t54\t80m\tNEW\tSP5XYZ' \
  $'2359\t3510.0\tPY1AA\t108\t80m\tNEW\tSP5XYZ')
check "the spot lines" "$expected" "$out"
kill "$node_pid"; wait "$node_pid" 2>/dev/null

start_node close
"$cli" spots --count 1 --timeout 20 >out.txt 2>err.txt
check "exit when the node closes" 1 $?
check "nothing on stdout" "" "$(cat out.txt)"
grep -q "127.0.0.1" err.txt || { echo "FAILED: no message on stderr"; fail=1; }
kill "$node_pid"; wait "$node_pid" 2>/dev/null; node_pid=

"$cli" spots --count 1 --timeout 20 >/dev/null 2>err.txt
check "exit when nothing listens" 1 $?
for bad in "--count" "--count 0" "--count x" "--timeout -1" "--verbose 1"; do
  # shellcheck disable=SC2086
  "$cli" spots $bad >/dev/null 2>&1
  check "usage: spots $bad" 2 $?
done
exit $fail
