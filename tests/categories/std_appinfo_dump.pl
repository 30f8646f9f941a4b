#!/usr/bin/perl
# Reads a database with Palm::PDB and its category block with Palm::StdAppInfo's
# standard reader, and prints the categories as JSON.
use strict;
use warnings;
use Palm::PDB;
use Palm::Raw;
use Palm::StdAppInfo (); # the standard reader only, not as the handler of every database
use JSON::PP;

my $pdb = Palm::PDB->new;
$pdb->Load($ARGV[0]) or die "cannot load $ARGV[0]\n";
my $appinfo = {};
my $size = Palm::StdAppInfo::parse_StdAppInfo($appinfo, $pdb->{appinfo})
    or die "no category block\n";

my @slots;
for my $category (@{$appinfo->{categories}}) {
    push @slots, {
        name    => $category->{name},
        id      => $category->{id},
        renamed => $category->{renamed} ? JSON::PP::true : JSON::PP::false,
    };
}
print JSON::PP->new->utf8->canonical->encode({
    size   => $size,
    slots  => \@slots,
    lastId => $appinfo->{lastUniqueID},
    other  => unpack("H*", $appinfo->{other}),
}), "\n";
