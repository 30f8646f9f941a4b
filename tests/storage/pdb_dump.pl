#!/usr/bin/perl
# Reads a database with Palm::PDB (Palm::Raw handler) and prints what it found as
# JSON: header fields with dates as stored (1904-based), blocks and records in hex.
use strict;
use warnings;
use Palm::PDB;
use Palm::Raw;
use JSON::PP;

use constant EPOCH_1904 => 2082844800;

my $pdb = Palm::PDB->new;
$pdb->Load($ARGV[0]) or die "cannot load $ARGV[0]\n";

my @records;
for my $record (@{$pdb->{records} || []}) {
    my $attributes = $record->{attributes};
    push @records, {
        data     => unpack("H*", $record->{data}),
        id       => $record->{id},
        category => $record->{category} // -1,
        private  => $attributes->{private} ? JSON::PP::true : JSON::PP::false,
        dirty    => $attributes->{dirty} ? JSON::PP::true : JSON::PP::false,
    };
}

print JSON::PP->new->canonical->encode({
    name         => $pdb->{name},
    type         => $pdb->{type},
    creator      => $pdb->{creator},
    version      => $pdb->{version},
    backup       => $pdb->{attributes}{backup} ? JSON::PP::true : JSON::PP::false,
    ctime        => $pdb->{ctime} + EPOCH_1904,
    mtime        => $pdb->{mtime} + EPOCH_1904,
    baktime      => $pdb->{baktime} + EPOCH_1904,
    modnum       => $pdb->{modnum},
    uniqueIDseed => $pdb->{uniqueIDseed},
    appinfo      => unpack("H*", $pdb->{appinfo} // ""),
    sort         => unpack("H*", $pdb->{sort} // ""),
    records      => \@records,
}), "\n";
