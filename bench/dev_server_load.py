#!/usr/bin/env python3
"""The development server under load, as a classroom would meet it (run by hand, not a test).

    bench/dev_server_load.py build/release/tools/dev_backend/eurobudget-dev-server

Starts the given server program on a free loopback port with a fresh database and the real
password cost, then reports:
  1. the server's peak resident memory (VmHWM) after 200 parallel sign-ins, and how many
     were answered 200 / 503 / not at all;
  2. the time a normal sign-in and account list take while 200 slow clients (from another
     address) each trickle a header line every 3 s (median and worst of 10, 10 s allowed).
Only loopback addresses are used; every loop is bounded in count and time.
"""
import http.client
import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

SECRET = "bench-secret"


def start(binary, db):
    subprocess.run([binary, "add-user", "--db", db, "anna"], input=b"pw\n", check=True,
                   stderr=subprocess.DEVNULL)
    subprocess.run([binary, "add-account", "--db", db, "anna", "ANNA-1", "Anna", "Berg"],
                   check=True, stderr=subprocess.DEVNULL)
    env = dict(os.environ, EB_DEV_CLIENT_SECRET=SECRET)
    server = subprocess.Popen([binary, "serve", "--db", db, "--port", "0", "--client-id", "game"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    port = int(server.stdout.readline())
    return server, port


def exchange(port, source, method, path, body, headers, timeout):
    """One request from the loopback address `source`; (status, body), status 0 when none."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout,
                                            source_address=(source, 0))
    try:
        connection.request(method, path, body=body, headers=headers)
        answer = connection.getresponse()
        return answer.status, answer.read()
    except OSError:
        return 0, b""
    finally:
        connection.close()


def sign_in(port, timeout, source="127.0.0.1"):
    form = urllib.parse.urlencode({"grant_type": "password", "username": "anna", "password": "pw",
                                   "client_id": "game", "client_secret": SECRET})
    status, body = exchange(port, source, "POST", "/oauth/v2/token", form,
                            {"Content-Type": "application/x-www-form-urlencoded"}, timeout)
    try:
        return status, json.loads(body) if status == 200 else None
    except ValueError:
        return status, None


def account_list(port, token, timeout):
    status, _ = exchange(port, "127.0.0.1", "GET", "/api/v2/gameaccount/list", None,
                         {"Authorization": "Bearer " + token}, timeout)
    return status


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return -1


def parallel_sign_ins(port, count):
    results = []
    lock = threading.Lock()

    def one(source):
        status, _ = sign_in(port, 60, source)
        with lock:
            results.append(status)

    # A classroom: pupils behind four addresses, fifty each.
    threads = [threading.Thread(target=one, args=(f"127.0.0.{10 + i % 4}",))
               for i in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return {code: results.count(code) for code in sorted(set(results))}


def slow_clients(port, count, stop):
    sockets = []
    for _ in range(count):
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=2,
                                         source_address=("127.0.0.2", 0))
            s.sendall(b"POST /oauth/v2/token HTTP/1.1\r\n")
            sockets.append(s)
        except OSError:
            pass
    for round_ in range(20):  # at most a minute
        if stop.wait(3):
            break
        for s in sockets:
            try:
                s.sendall(b"X-Slow: %d\r\n" % round_)
            except OSError:
                pass
    for s in sockets:
        s.close()


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        server, port = start(binary, os.path.join(folder, "dev.db"))
        try:
            answers = parallel_sign_ins(port, 200)
            print(f"200 parallel sign-ins: answers {answers} (0 = none), "
                  f"peak resident memory {peak_mib(server.pid):.0f} MiB")

            stop = threading.Event()
            trickle = threading.Thread(target=slow_clients, args=(port, 200, stop))
            trickle.start()
            time.sleep(1)
            times = []
            for _ in range(10):
                began = time.monotonic()
                status, body = sign_in(port, 10)
                listed = account_list(port, body["access_token"], 10) if body else 0
                took = time.monotonic() - began
                times.append(took if status == 200 and listed == 200 else float("inf"))
                time.sleep(0.5)
            stop.set()
            trickle.join()
            answered = [t for t in times if t != float("inf")]
            print(f"sign-in + account list with 200 slow clients: {len(answered)}/10 answered; "
                  + (f"median {statistics.median(answered) * 1000:.0f} ms, "
                     f"worst {max(answered) * 1000:.0f} ms" if answered else "none answered"))
        finally:
            server.terminate()
            server.wait(10)


if __name__ == "__main__":
    main()
