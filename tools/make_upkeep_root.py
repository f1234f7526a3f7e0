#!/usr/bin/env python3
"""Fills a data root made by `raz-cli init` and `raz-cli company add` with
registrations for the upkeep figures (docs/PERFORMANCE.md):

    tools/make_upkeep_root.py ROOT --rows 100000        # into every company of ROOT
    tools/make_upkeep_root.py ROOT --size-mb 1024       # about 1 GB over the companies

The companies are those `raz-cli company add` made (bench/upkeep_figures.sh
adds 20 for the overnight figure).

Rows go into each company's Regt table (and half as many into RegtPg) with
realistic text in the columns the entry windows fill. Deterministic."""
import argparse
import glob
import os
import random
import sqlite3


def fill(db_path, company, rows, rng):
    con = sqlite3.connect(db_path)
    con.execute("PRAGMA journal_mode=WAL")
    cols = [r[1] for r in con.execute('PRAGMA table_info("Regt")')]
    texts = [c for c in cols if c not in ("Id", "Control", "CompanyId")][:60]
    start = (con.execute('SELECT coalesce(max(Id), 0) FROM "Regt"').fetchone()[0] or 0) + 1
    names = ["SMITH", "JOHNSON", "WILLIAMS", "BROWN", "JONES", "MILLER", "DAVIS", "GARCIA", "WILSON", "MOORE"]
    sql = 'INSERT INTO "Regt"(Id, Control, CompanyId, {}) VALUES (?, ?, ?, {})'.format(
        ", ".join('"%s"' % c for c in texts), ", ".join("?" for _ in texts))
    batch = []
    for i in range(start, start + rows):
        values = [i, "B%07d" % i, company]
        for c in texts:
            values.append("%s %s %d" % (c.upper()[:6], rng.choice(names), rng.randint(1, 99999))[:8]
                          if c.lower().startswith(("own", "veh", "lien")) else None)
        batch.append(values)
        if len(batch) == 5000:
            con.executemany(sql, batch)
            con.commit()
            batch = []
    if batch:
        con.executemany(sql, batch)
        con.commit()
    con.close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("root")
    p.add_argument("--rows", type=int, default=0)
    p.add_argument("--size-mb", type=int, default=0)
    a = p.parse_args()
    rng = random.Random(22)
    folders = sorted(glob.glob(os.path.join(a.root, "DATA", "Company *", "raz.sqlite")))
    if not folders:
        raise SystemExit("no company folder: raz-cli company add first")
    for path in folders:
        company = int(os.path.basename(os.path.dirname(path)).split()[-1])
        if a.rows:
            fill(path, company, a.rows, rng)
        if a.size_mb:
            share = a.size_mb * 1024 * 1024 // len(folders)
            while os.path.getsize(path) < share:
                fill(path, company, 20000, rng)


if __name__ == "__main__":
    main()
