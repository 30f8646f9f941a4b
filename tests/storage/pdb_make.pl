#!/usr/bin/perl
# Writes a database with Palm::PDB (Palm::Raw handler) whose every field the interop
# test knows: records with data, private flags, categories and IDs, an application
# information block and a sort block.
use strict;
use warnings;
use Palm::PDB;
use Palm::Raw;

my $pdb = Palm::Raw->new({
    name         => "PerlMade",
    type         => "CVD2",
    creator      => "CVA1",
    version      => 2,
    ctime        => 1000000000,
    mtime        => 1100000000,
    baktime      => 0,
    modnum       => 7,
    uniqueIDseed => 0x00123000,
    attributes   => { backup => 1 },
});

$pdb->{appinfo} = pack("n", 6) . pack("a16", "Unfiled") . pack("a16", "Business")
    . ("\0" x (14 * 16)) . pack("C*", 0 .. 15) . pack("C C", 15, 0)
    . pack("C*", map { $_ * 5 % 256 } 0 .. 47);
$pdb->{sort} = "SORTDATA";

my @records = (
    { data => "\x40\x00First\nbody\0", category => 1, id => 0x111111, attributes => {} },
    { data => "\x60\x01Pic\0\x00\xa0\x00\x7d\x81\x00\xff", category => 3, id => 0x222222,
      attributes => { private => 1 } },
    { data => "\x00\x01x\0", category => 15, id => 0x333333, attributes => { private => 1, dirty => 1 } },
    { data => pack("C*", 0 .. 255), category => 0, id => 0x444444, attributes => {} },
);
$pdb->append_Record(@records);
$pdb->{mtime} = 1100000000;  # append_Record stamps the current time
$pdb->Write($ARGV[0]) or die "cannot write $ARGV[0]\n";
