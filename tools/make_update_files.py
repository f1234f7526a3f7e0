#!/usr/bin/env python3
"""Writes the data files the test host serves to the data-file updater:
data/testhost/files/{RAZ,ZUR}/{prod,test}/... with the description
"IN_MOXFiles.ini" and fixed-width files for PlateTypes, Fees and ZURCustomers
(about 200 fictional dealers). Deterministic: run again, get the same files.

    tools/make_update_files.py                         # the shipped files
    tools/make_update_files.py --out DIR --big-rows 50000
        # the same tree in DIR, its ZURCustomers file with 50,000 dealers
        # (every 51st marked deleted, as in the shipped file): the install figure
        # of docs/PERFORMANCE.md (bench/upkeep_figures.sh)"""
import argparse
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "testhost", "files")

PLATES = [("PAS", "PASSENGER", "FALSE"), ("TRK", "TRUCK", "FALSE"), ("MC", "MOTORCYCLE", "FALSE"),
          ("TRL", "TRAILER", "FALSE"), ("RV", "RECREATIONAL VEHICLE", "FALSE"), ("BUS", "BUS", "FALSE"),
          ("FARM", "FARM TRUCK", "FALSE"), ("HIST", "HISTORIC VEHICLE", "FALSE"), ("DV", "DISABLED VETERAN", "TRUE"),
          ("ENV", "ENVIRONMENTAL", "TRUE"), ("KIDS", "KIDS FIRST", "TRUE"), ("PU", "PURDUE UNIVERSITY", "TRUE"),
          ("IU", "INDIANA UNIVERSITY", "TRUE"), ("ND", "UNIVERSITY OF NOTRE DAME", "TRUE"),
          ("MIL", "MILITARY SERVICE", "TRUE"), ("AG", "IN GOD WE TRUST", "FALSE")]

FEES = [("Certificate of title fee", "15.00"), ("Registration fee", "21.35"), ("Excise tax", "154.00"),
        ("Wheel tax", "25.00"), ("Surtax", "7.50"), ("Service charge", "6.75"), ("Plate fee", "0.00"),
        ("Special group fee", "40.00"), ("Late penalty", "15.00"), ("TOTAL", "284.60")]

CITIES = ["INDIANAPOLIS", "FORT WAYNE", "EVANSVILLE", "SOUTH BEND", "CARMEL", "FISHERS", "BLOOMINGTON",
          "HAMMOND", "GARY", "LAFAYETTE", "MUNCIE", "TERRE HAUTE", "KOKOMO", "ANDERSON", "NOBLESVILLE",
          "GREENWOOD", "ELKHART", "MISHAWAKA", "LAWRENCE", "JEFFERSONVILLE", "COLUMBUS", "WESTFIELD",
          "PORTAGE", "NEW ALBANY", "RICHMOND", "VALPARAISO", "GOSHEN", "MICHIGAN CITY", "MARION", "VINCENNES"]
FIRST = ["HOOSIER", "CROSSROADS", "WABASH", "LIMESTONE", "CARDINAL", "RIVERBEND", "PRAIRIE", "CIRCLE CITY",
         "LAKESHORE", "HERITAGE", "OLD NATIONAL", "TIPPECANOE", "WHITEWATER", "KANKAKEE", "BROWN COUNTY",
         "MONON", "DUNES", "SUGAR CREEK", "EAGLE CREEK", "FALL CREEK"]
SECOND = ["MOTORS", "AUTO SALES", "FORD", "CHEVROLET", "TOYOTA", "HONDA", "NISSAN", "CHRYSLER DODGE JEEP RAM",
          "SUBARU", "HYUNDAI", "KIA", "BUICK GMC", "MOTOR COMPANY", "AUTO GROUP", "TRUCK CENTER"]

DESCRIPTION = """; Description of the data files of the RAZ programme (test host copy).
[URL]
PROD=/RAZ/prod/
TEST=/RAZ/test/
SourceIniFileName=MOXFiles.ini

[MOXFileTypes]
Count=3
FileType1=PlateTypes
FileType2=Fees
FileType3=ZURCustomers

[PlateTypes]
Version=3
SourceFileName=IN_PlateTypes.txt
SourceFilePath=Tables/
TargetFileName=IN_PlateTypes.txt
TargetFilePath=UPDATES
DataModuleTableName=PlateTypes.db
AdditionalTable=
OldFileNameExtension=old
DeleteExcludedRows=N
RecordDeletionIndicatorField=
RecordDeletionIndicatorValue=Y
IgnoreBypassField=Y
Favorite=N

[PlateTypes_Fields]
Count=3
Name1=UID
DataType1=STRING
Length1=6
StartsAt1=1
IsKeyValue1=Y
Name2=Description
DataType2=STRING
Length2=40
StartsAt2=7
Name3=ConsentInd
DataType3=STRING
Length3=5
StartsAt3=47
DefaultValue3=FALSE

[Fees]
Version=2
SourceFileName=IN_Fees.txt
SourceFilePath=Tables/
TargetFileName=IN_Fees.txt
TargetFilePath=UPDATES
DataModuleTableName=Fees.db
AdditionalTable=
OldFileNameExtension=old
DeleteExcludedRows=N
RecordDeletionIndicatorValue=Y
IgnoreBypassField=Y
Favorite=N

[Fees_Fields]
Count=2
Name1=FeeDescription
DataType1=STRING
Length1=40
StartsAt1=1
IsKeyValue1=Y
Name2=Amount
DataType2=CURRENCY
Length2=10
StartsAt2=41

[ZURCustomers]
Version=5
SourceFileName=IN_ZURCustomers.tbl
SourceFilePath=Tables/
TargetFileName=IN_ZURCustomers.tbl
TargetFilePath=UPDATES
DataModuleTableName=ZURCustomers.db
AdditionalTable=
OldFileNameExtension=old
DeleteExcludedRows=Y
RecordDeletionIndicatorField=Deleted
RecordDeletionIndicatorValue=Y
IgnoreBypassField=Y
Favorite=Y

[ZURCustomers_Fields]
Count=6
Name1=DealerId
DataType1=STRING
Length1=10
StartsAt1=1
IsKeyValue1=Y
Name2=CMF
DataType2=STRING
Length2=8
StartsAt2=11
Name3=Name
DataType3=STRING
Length3=45
StartsAt3=19
Name4=City
DataType4=STRING
Length4=20
StartsAt4=64
Name5=State
DataType5=STRING
Length5=2
StartsAt5=84
Name6=Deleted
DataType6=STRING
Length6=1
StartsAt6=86
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\r\n") as f:
        f.write(text)


def dealer_line(n, name, city):
    deleted = "Y" if n % 51 == 0 else " "
    return f"{'D' + str(10000 + n * 7):<10}{'Z' + str(n).zfill(5):<8}{name:<45}{city:<20}IN{deleted}\n"


def big_dealers(rows, rng):
    # Names repeat across cities; the dealer ID (the key) stays unique.
    return [dealer_line(n, f"{rng.choice(FIRST)} {rng.choice(SECOND)} {n}", rng.choice(CITIES))
            for n in range(1, rows + 1)]


def main():
    p = argparse.ArgumentParser(description="Writes the data files the test host serves.")
    p.add_argument("--out", default=ROOT, help="folder to write the tree into (default: data/testhost/files)")
    p.add_argument("--big-rows", type=int, default=0,
                   help="write a ZURCustomers file of this many dealers instead of the shipped 204")
    args = p.parse_args()
    rng = random.Random(22)
    plates = "".join(f"{u:<6}{d:<40}{c:<5}\n" for u, d, c in PLATES)
    fees = "".join(f"{d:<40}{a:>10}\n" for d, a in FEES)
    dealers = []
    seen = set()
    while len(dealers) < 204:
        name = f"{rng.choice(FIRST)} {rng.choice(SECOND)}"
        city = rng.choice(CITIES)
        if (name, city) in seen:
            continue
        seen.add((name, city))
        dealers.append(dealer_line(len(dealers) + 1, name, city))
    if args.big_rows:
        dealers = big_dealers(args.big_rows, rng)
    zur = "".join(dealers)
    for programme in ("RAZ", "ZUR"):
        for region in ("prod", "test"):
            base = os.path.join(args.out, programme, region)
            write(os.path.join(base, "Tables", "IN_ZURCustomers.tbl"), zur)
            if programme == "RAZ":
                write(os.path.join(base, "IN_MOXFiles.ini"), DESCRIPTION)
                write(os.path.join(base, "Tables", "IN_PlateTypes.txt"), plates)
                write(os.path.join(base, "Tables", "IN_Fees.txt"), fees)


if __name__ == "__main__":
    main()
